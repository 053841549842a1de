# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = { -brand-name }을 최신 상태로 유지할까요?
update-onboarding-body = 업데이트에는 수정 사항과 보안 패치가 담겨 있습니다. 받는 방법을 선택하세요.
update-onboarding-recommended = 권장
update-onboarding-automatic-detail = 백그라운드에서 조용히 설치합니다. 새 버전은 다음에 { -brand-name }을 열 때 시작되며, 실행 중인 작업은 중단되지 않습니다.
update-onboarding-notify-detail = 업데이트가 있으면 알려 드리고, 설치 시점은 직접 선택합니다.
update-onboarding-off-detail = 확인하지 않습니다. 명령 팔레트에서 직접 확인할 수는 있습니다.
update-onboarding-later = 언제든지 설정 → 업데이트에서 바꿀 수 있습니다.
update-onboarding-continue = 계속

## The update item of the status bar

update-available = 업데이트 { $version } 사용 가능
update-install-now = 설치
update-installed = 업데이트 { $version }이(가) 준비되었으며 다음에 { -brand-name }을 열 때 시작됩니다
update-ready-on-quit = 업데이트 { $version }은(는) 종료할 때 설치됩니다
update-updated = { $version }(으)로 업데이트됨
update-rolled-back = 버전 { $version }이(가) 제대로 시작되지 않아 이전 버전으로 복원했습니다
update-failed = 업데이트를 확인할 수 없습니다
update-failed-download = 업데이트를 다운로드할 수 없습니다
update-failed-install = 업데이트를 설치할 수 없습니다
update-dismiss = 닫기

## The update card

update-card-available-title = { -brand-name } { $version } 사용 가능
update-card-available-body = 지금 설치할까요? 다시 시작한 후 적용됩니다.
update-card-ready-title = { -brand-name } { $version } 준비 완료
update-card-ready-body = 다시 시작하면 사용할 수 있습니다. 무엇이든 닫기 전에 실행 중인 명령이 표시됩니다.
update-card-restart = 지금 다시 시작
update-card-later = 나중에

## The memory-tools notice

memory-tools-installed-title = 메모리 도구 설치됨
memory-tools-updated-title = 메모리 도구 업데이트됨
memory-tools-failed-title = 메모리 도구를 업데이트할 수 없습니다
memory-tools-done-body = 이제 이 버전의 공유 메모리와 폴드 도구를 에이전트가 사용할 수 있습니다. 이미 실행 중인 에이전트 세션은 다시 시작하세요.
memory-tools-failed-body = 문제가 해결될 때까지 에이전트가 공유 메모리와 폴드를 사용하지 못할 수 있습니다: { $reason }. 직접 설치하려면 설치 폴더의 bin/quorvane-memory를 ~/.local/bin에 복사하세요.
memory-tools-ok = 확인
