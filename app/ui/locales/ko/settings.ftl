# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = 설정
settings-search = 설정 검색
settings-modified-only = 변경된 항목만
settings-reset = 기본값으로 재설정
settings-no-results = 검색과 일치하는 설정이 없습니다.
settings-issues = 설정 파일의 일부 항목이 무시되었습니다.
settings-file-unread-at = 설정 파일을 읽을 수 없습니다({ $line }행, { $column }열). 마지막으로 올바르던 값을 사용합니다.
settings-file-unread = 설정 파일을 읽을 수 없습니다. 마지막으로 올바르던 값을 사용합니다.
settings-file-open = 설정 열기
settings-file-dismiss = 닫기
settings-close = 설정 닫기
settings-invalid = 저장되지 않음: { $reason }
settings-modified = 변경됨
settings-category-appearance = 모양
settings-category-terminal = 터미널
settings-category-profiles = 프로필
settings-category-keyboard = 키보드
settings-category-updates = 업데이트
settings-category-tiles = 타일
settings-category-lock = 화면 잠금

## Appearance

setting-appearance-theme-mode-label = 밝게 또는 어둡게
setting-appearance-theme-mode-description = 밝게, 어둡게 또는 운영 체제 설정을 따릅니다. 모든 테마에 적용됩니다.
setting-appearance-theme-label = 테마
setting-appearance-theme-description = { -brand-name }의 색상입니다. 모든 테마에는 밝은 모양과 어두운 모양이 있으며, ‘밝게 또는 어둡게’ 설정에 따라 보이는 모양이 정해집니다.
setting-locale-label = 언어
setting-locale-description = 메뉴와 메시지의 언어입니다. 시스템 기본값은 운영 체제 설정을 따릅니다.
setting-appearance-tile-overlays-label = 타일 오버레이 표시
setting-appearance-tile-overlays-description = 데스크 펫처럼 작은 애니메이션을 타일이 창 위에 그릴 수 있게 합니다. 타일은 입력을 가로채지 않으며 터미널의 내용을 볼 수 없습니다.
setting-appearance-tile-sounds-label = 타일 소리 재생
setting-appearance-tile-sounds-description = 데스크 펫이 짖는 소리처럼 짧은 소리를 타일이 재생할 수 있게 합니다. 끄면 모든 타일이 음소거됩니다.

## Terminal

setting-terminal-font-family-label = 글꼴 패밀리
setting-terminal-font-family-description = "Fira Code", monospace와 같은 CSS 글꼴 목록입니다. 비워 두면 VS Code와 같은 기본 글꼴을 사용합니다.
setting-terminal-font-family-placeholder = 기본값: { $font }(VS Code와 동일)
setting-terminal-font-size-label = 글꼴 크기
setting-terminal-font-size-description = 터미널의 글자 크기(픽셀 단위, 8–32)입니다.
setting-terminal-line-height-label = 줄 높이
setting-terminal-line-height-description = 줄 사이의 간격으로, 글꼴 크기의 배수입니다(1–2).
setting-terminal-cursor-style-label = 커서 모양
setting-terminal-cursor-style-description = 텍스트 커서를 그리는 방식입니다.
setting-terminal-cursor-style-bar = 막대
setting-terminal-cursor-style-block = 블록
setting-terminal-cursor-style-underline = 밑줄
setting-terminal-cursor-blink-label = 커서 깜박임
setting-terminal-cursor-blink-description = 커서를 깜박이게 합니다. 시스템에서 동작 줄이기를 요청하면 꺼집니다.
setting-terminal-scrollback-label = 스크롤백 줄 수
setting-terminal-scrollback-description = 각 창이 보관하는 줄 수입니다(1,000–100,000).
setting-terminal-restore-sessions-label = 세션 복원
setting-terminal-restore-sessions-description = { -brand-name }이 시작될 때 탭, 분할 화면, 최근 출력을 다시 엽니다. 셸은 새로 시작됩니다.
setting-terminal-shell-integration-label = 셸 통합
setting-terminal-shell-integration-description = 각 프롬프트와 명령이 시작되는 위치를 { -brand-name }이 알 수 있게 하여 명령을 블록으로 표시합니다. 새 터미널에 적용됩니다.
setting-blocks-max-output-megabytes-label = 블록당 최대 출력(MB)
setting-blocks-max-output-megabytes-description = 각 명령의 출력을 얼마나 저장할지 정합니다. 이를 넘으면 처음과 최근의 절반씩만 보관됩니다.
setting-blocks-highlight-commands-label = 명령 강조 표시
setting-blocks-highlight-commands-description = 각 프롬프트와 명령에 옅은 띠를 둘러 입력한 내용이 출력과 구분되게 합니다.
setting-composer-enabled-label = 작성기
setting-composer-enabled-description = 터미널 아래에 있는 { -brand-name }의 편집기에서 명령을 작성합니다. Ctrl+Shift+Space를 누르면 해당 창에서만 끌 수 있습니다.
setting-composer-paste-guard-label = 삽입하기 전에 붙여넣기 확인
setting-composer-paste-guard-description = 여러 줄이거나 위험한 명령이 담긴 붙여넣기를 작성기에 들어가기 전에 미리 봅니다.
setting-composer-hide-while-running-label = 명령 실행 중 작성기 숨기기
setting-composer-hide-while-running-description = 명령이 실행되는 동안 프로그램에 자리를 내줍니다. AI 에이전트와 전체 화면 프로그램이 곧바로 그 공간을 씁니다. 작성기는 다음 프롬프트에서 돌아옵니다.
setting-composer-suggestions-label = 기록에서 제안
setting-composer-suggestions-description = 입력하는 동안 일치하는 이전 명령의 나머지 부분을 회색으로 보여 줍니다. →는 전체를, ⌥→(Ctrl+→)는 한 단어를 받아들이고, Esc는 숨깁니다.
setting-composer-tab-accepts-suggestion-label = Tab으로 제안 수락
setting-composer-tab-accepts-suggestion-description = 회색 제안이 보이면 Tab으로 받아들입니다. Ctrl+Space는 계속 자동 완성 목록을 엽니다. 끄면 Tab은 자동 완성에만 쓰입니다.
setting-composer-shell-history-label = 내 셸 기록 사용
setting-composer-shell-history-description = 셸 자체의 기록 파일(zsh, bash 또는 fish)에서도 명령을 제안합니다. 이 파일은 이 컴퓨터에서만 읽으며 어디에도 저장하거나 보내지 않습니다. 기록 파일에는 명령줄에 입력한 비밀번호나 토큰이 들어 있을 수 있습니다.
setting-terminal-confirm-close-label = 닫기 전에 확인
setting-terminal-confirm-close-description = 창이나 탭에서 아직 명령이 실행 중일 때 닫기 전에 묻습니다.
setting-terminal-fold-wakeups-label = 폴드 에이전트 깨우기
setting-terminal-fold-wakeups-description = 폴드의 에이전트가 차례를 마쳤는데 새 작업이 기다리고 있으면, 확인해 보라는 짧은 줄을 그 창에 입력합니다. 내가 입력 중인 창에는 입력하지 않습니다.
setting-app-confirm-quit-label = 종료하기 전에 확인
setting-app-confirm-quit-description = { -brand-name }을 종료하기 전에 묻습니다({ $keys }, 창 닫기, Alt+F4). 묻는 동안 종료 단축키를 한 번 더 누르면 바로 종료됩니다.
setting-app-confirm-quit-description-unbound = { -brand-name }을 종료하기 전에 묻습니다(창 닫기, Alt+F4). 묻는 동안 종료 단축키를 한 번 더 누르면 바로 종료됩니다.
setting-app-confirm-quit-always = 항상
setting-app-confirm-quit-running = 명령이 실행 중일 때만
setting-app-confirm-quit-never = 안 함

## Profiles and keyboard

setting-terminal-default-profile-label = 기본 프로필
setting-terminal-default-profile-description = 새 탭을 시작할 때 쓰는 프로필입니다.
setting-terminal-profiles-label = 프로필
setting-terminal-profiles-description = 이름을 붙인 터미널 시작 방법입니다.
setting-keyboard-bindings-label = 키보드 단축키
setting-keyboard-bindings-description = 명령에 지정한 나만의 단축키입니다. 키보드 페이지에서 바꿀 수 있습니다.
profiles-empty = 아직 프로필이 없습니다. 프로필이 없으면 새 탭에서 시스템 기본 셸이 시작됩니다.
profile-add = 프로필 추가
profile-edit = 편집
profile-remove = 제거
profile-save = 프로필 저장
profile-cancel = 취소
profile-name = 이름
profile-shell = 셸
profile-args = 인수(한 줄에 하나씩)
profile-cwd = 시작 폴더
profile-env = 환경 변수(한 줄에 NAME=value 하나씩)
profile-error-name = 이름을 입력하세요.
profile-error-shell = 셸을 입력하세요.
profile-error-env = { $line }번째 줄이 NAME=value 형식이 아닙니다.

## Updates

setting-updates-mode-label = 업데이트
setting-updates-mode-description = { -brand-name }을 최신 상태로 유지하는 방법입니다. 자동을 선택하면 업데이트를 조용히 설치하고, 새 버전은 다음에 { -brand-name }을 열 때 시작됩니다. 실행 중인 터미널은 다시 시작되지 않습니다.
setting-updates-mode-automatic = 자동
setting-updates-mode-notify = 알림
setting-updates-mode-off = 끔
setting-updates-channel-label = 업데이트 채널
setting-updates-channel-description = 안정판은 테스트를 거친 릴리스를 받습니다. 베타는 새 기능을 더 일찍 받지만 다듬어지지 않은 부분이 있을 수 있습니다.
setting-updates-channel-stable = 안정판
setting-updates-channel-beta = 베타
