# Tiles: extensions, their consent and their panel.

cmd-category-tiles = 타일

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = 개인 정보 보호 커튼으로 Quorvane 가리기
tile-perm-window-protect = 화면 공유, 녹화, 스크린샷에서 Quorvane 제외
tile-perm-unavailable = { $permission }(최신 버전의 Quorvane 필요)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name }이 숨겨져 있습니다
tiles-curtain-default = { -brand-name }이 숨겨져 있습니다. 돌아가려면 클릭하거나 아무 키나 누르세요.
tiles-curtain-by = { $name }이(가) 숨김
tiles-notices = 타일 알림
tiles-notice-dismiss = 닫기
tiles-pending = 타일 { $count }개가 승인을 기다리고 있습니다.
tiles-pending-review = 검토

## The tiles panel in Settings.

tiles-intro = 타일은 { -brand-name }에 기능을 더합니다. 기본 제공 타일은 앱에 포함되어 있고, 직접 만든 타일은 타일 폴더에 넣습니다.
tiles-open-folder = 타일 폴더 열기
tiles-reload = 타일 다시 불러오기
tiles-empty = 타일을 찾을 수 없습니다.
tiles-source-bundled = 기본 제공
tiles-source-local = 로컬
tiles-source-trial = 사용해 보는 중
tiles-trial-note = 폴드에서 사용해 보는 중: 설치되지 않았으며 { -brand-name }을 다시 시작하면 사라집니다.
tiles-stop-trying = 사용해 보기 중지
tiles-status-ready = 켜짐
tiles-status-running = 켜짐, 지금 실행 중
tiles-status-off = 꺼짐
tiles-status-consent = 실행하려면 승인이 필요합니다
tiles-status-removed = 제거됨 — 다시 사용하려면 복원하세요
tiles-status-error = 불러올 수 없음: { $reason }
tiles-enabled = { $name } 켜기 또는 끄기
tiles-review = 검토하고 허용…
tiles-remove = 제거
tiles-restore = 복원
tiles-permissions = 권한
tiles-no-permissions = 이 타일은 권한을 요청하지 않습니다.
tiles-log = 로그({ $count })
tiles-setting-number = 0 이상의 숫자를 입력하세요.

## The consent sheet.

tiles-consent-title = { $name }을(를) 허용할까요?
tiles-consent-intro = { $name }({ $id }, 버전 { $version })은(는) 타일 폴더에 있는 타일입니다. 출처를 신뢰할 때만 허용하세요.
tiles-consent-adds = 추가하는 항목
tiles-consent-command = 명령: { $title }
tiles-consent-setting = 설정: { $description }
tiles-consent-listens = 알림을 받는 항목: { $event }
tiles-consent-asks = 요청하는 권한
tiles-consent-nothing = 아무것도 추가하거나 요청하지 않습니다.
tiles-consent-allow = 허용
tiles-consent-cancel = 나중에

## What a tile is told about, on the consent sheet.

tile-event-app-ready = { -brand-name } 시작
tile-event-window-focused = { -brand-name }이 앞으로 나옴
tile-event-window-blurred = 다른 앱으로 전환함
tile-event-user-idle = 키보드에서 자리를 비움
tile-event-user-active = 자리로 돌아옴
tile-event-setting-changed = 자체 설정 변경
tile-event-curtain-dismissed = 자체 개인 정보 보호 커튼이 닫힘
tile-event-overlay-pointer = 자체 그림에서의 클릭과 끌기
tile-event-overlay-layout = 창의 크기와 위치 변경
tile-event-overlay-hidden = 자체 그림을 숨김
