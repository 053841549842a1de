tile-name = 개인 정보 보호 화면
tile-description = 주변 사람이 화면을 읽지 못하도록 Quorvane을 가리고, 화면 공유에서 숨길 수도 있습니다.
cmd-hide = Quorvane 숨기기
curtain-message = 민감한 정보를 보호하기 위해 숨겼습니다. 계속하려면 클릭하거나 아무 키나 누르세요.
setting-idle = 이 시간(분) 동안 사용하지 않으면 Quorvane 숨기기(0 = 안 함)
setting-away = 다른 앱으로 전환할 때마다 Quorvane 숨기기
setting-sharing = 화면 공유, 녹화, 스크린샷에서 Quorvane 제외
setting-message = 커튼에 메시지 표시(끔: 흐림 효과만)
setting-transparency = 커튼 투명도(%)(0 = 불투명, 100 = 흐림 효과만)
setting-lock = 돌아오려면 잠금 해제 필요(방법은 설정 → 화면 잠금에서 선택)
lock-not-set-up = 화면 잠금이 설정되지 않아 Quorvane을 잠금 없이 숨겼습니다. 설정 → 화면 잠금에서 설정하세요.
