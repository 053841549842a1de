# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = { -brand-name } 로고
app-tagline = 나만의 터미널을 한 조각씩.
theme-mode-label = 밝게 또는 어둡게
theme-system = 시스템
theme-light = 밝게
theme-dark = 어둡게
language-label = 언어
language-system = 시스템 기본값
activity-open = 활동
help-open = 도움말
settings-open = 설정

## Welcome

welcome-eyebrow = 나의 터미널
welcome-title = { -brand-name }에 오신 것을 환영합니다
welcome-body = 열린 터미널이 없습니다. 하나 시작해 보세요. 로그인 셸, 탭, 분할 창이 준비되어 있습니다.
tile-theme-title = 모양
tile-theme-body = 밝게, 어둡게 또는 시스템 설정을 따릅니다. 제목 표시줄에서 바꿀 수 있습니다.
tile-language-title = 언어
tile-language-body = 오른쪽에서 왼쪽으로 쓰는 아랍어를 포함한 { $count }개 언어.
tile-activity-title = 활동 로그
tile-activity-body = 모든 작업은 언제든지 검증할 수 있는 해시 체인에 기록됩니다.

## Help

help-close = 도움말 닫기
help-english-only = 이 문서는 현재 영어로만 제공됩니다.

## Status bar and crash screen

status-core-native = 코어 연결됨
status-core-preview = 브라우저 미리 보기
status-schema = 스키마 v{ $version }
status-version = 버전 { $version }
app-crash-title = 문제가 발생했습니다
app-crash-body = Quorvane이 창을 그리는 중에 오류가 발생했습니다. 셸은 계속 실행 중이며, 다시 불러오면 되돌아옵니다. 자세한 정보를 복사해 주시면 문제 해결에 도움이 됩니다.
app-crash-copy = 자세한 정보 복사
app-crash-reload = 창 다시 불러오기

## Terminal

terminal-new = 새 터미널
terminal-label = 터미널
terminal-preview-banner = 브라우저 미리 보기: 시뮬레이션된 셸입니다. echo, true, false 또는 exit를 입력해 보세요. 실제 셸은 데스크톱 앱에서 실행됩니다.
terminal-failed = 셸을 시작할 수 없습니다: { $reason }
terminal-ended = 셸이 종료되었습니다.
terminal-exited = 셸이 종료 코드 { $code }(으)로 종료되었습니다.
terminal-restart = 다시 시작
terminal-close = 창 닫기
restored-divider = { $time }에서 복원됨
restored-hint = 이 창에는 지난 세션의 출력이 표시됩니다. Enter를 누르거나 시작하면 프로그램이 다시 실행됩니다.
restored-start = 시작
find-label = 터미널에서 찾기
find-placeholder = 찾기
find-match-case = 대/소문자 구분
find-whole-word = 단어 단위로
find-regex = 정규 표현식
find-previous = 이전 항목
find-next = 다음 항목
find-close = 찾기 닫기
find-results = { $current }/{ $total }
find-none = 결과 없음
find-invalid = 잘못된 정규 표현식

## Composer

composer-label = 명령 입력
composer-placeholder = 명령 입력 · Enter 실행 · Shift+Enter 줄 추가 · Tab 자동 완성
composer-running = 실행 중 · 키 입력은 프로그램으로 전달됩니다
completion-kind-command = 명령
completion-kind-subcommand = 하위 명령
completion-kind-option = 옵션
completion-kind-value = 값
completion-kind-file = 파일
completion-kind-folder = 폴더
completion-kind-history = 기록에서
paste-guard-title = 붙여넣을 내용 검토 · 줄 수: { $count }
paste-guard-paste = 붙여넣기
paste-guard-cancel = 취소
attach-list-label = 첨부 파일 { $count }개
attach-open = 뷰어에서 “{ $name }” 열기
attach-remove = “{ $name }” 제거

## Document viewer

viewer-title = 문서 뷰어
viewer-empty = 열린 문서가 없습니다. 터미널의 파일 경로를 클릭하거나, 여기에 파일을 끌어다 놓거나, 파일을 여세요.
viewer-open-file = 파일 열기…
viewer-hide = 뷰어 숨기기
viewer-error = 문서를 읽을 수 없습니다: { $reason }
viewer-loading = 불러오는 중…
viewer-unsupported = 이 종류의 파일은 여기에 표시할 수 없습니다.
viewer-too-large = 파일이 너무 커서 표시할 수 없습니다.
viewer-mode = Markdown 보기
viewer-mode-preview = 미리 보기
viewer-mode-raw = 원본
viewer-format = 텍스트 형식
viewer-format-wrap = 줄 바꿈
viewer-format-line-numbers = 줄 번호
viewer-format-readable = 읽기 편한 너비
viewer-format-size = 글자 크기
viewer-format-smaller = 글자 작게
viewer-format-larger = 글자 크게
viewer-format-reset = { $size }px, 기본값으로 재설정
viewer-tabs = 열린 문서
viewer-tab-close = { $name } 닫기
viewer-resize = 뷰어 크기 조정
viewer-remote-image = 원격 이미지를 불러오지 않음
viewer-image-missing = 이미지를 찾을 수 없음

## Tabs and panes

tabs-label = 터미널 탭
tab-new = 새 탭
tab-close = 탭 닫기
tab-new-with = 프로필로 새 탭 열기
tab-rename-label = 탭 “{ $name }”의 새 이름
tab-rename-hint = 두 번 클릭하여 이름 바꾸기
pane-split-right = 오른쪽으로 분할
pane-split-down = 아래로 분할
pane-zoom = 창 확대
pane-unzoom = 창 복원
pane-resize = 창 크기 조정
pane-divider-hint = 끌어서 크기를 조정합니다. 두 번 클릭하면 이 창들의 크기가 같아집니다.
pane-close = 창 닫기
stack-label = 이 창의 탭
stack-new = 이 창에 새 탭
stack-close = “{ $name }” 닫기
attach-files = 파일 첨부
profile-default-system = 시스템 기본 셸
pane-placeholder = 여기에서 터미널이 시작됩니다.
block-duration-ms = { $ms }밀리초
block-duration-s = { $s }초
block-duration-m = { $m }분 { $s }초
block-duration-h = { $h }시간 { $m }분

## Settings

setting-appearance-theme-mosaic = 모자이크
setting-appearance-theme-paper = 페이퍼
setting-appearance-theme-deep-sea = 딥 시
setting-appearance-theme-ember = 엠버
setting-appearance-theme-orchid = 오키드

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = 탭
cmd-category-panes = 창
cmd-category-terminal = 터미널
cmd-category-app = 앱
cmd-tab-new = 새 탭
cmd-tab-close = 탭 닫기
cmd-tab-reopen = 닫은 탭 다시 열기
cmd-tab-next = 다음 탭
cmd-tab-prev = 이전 탭
cmd-tab-move-left = 탭을 왼쪽으로 이동
cmd-tab-move-right = 탭을 오른쪽으로 이동
cmd-tab-rename = 탭 이름 바꾸기
cmd-tab-goto = 탭 { $n }(으)로 이동
cmd-pane-split-right = 창을 오른쪽으로 분할
cmd-pane-split-down = 창을 아래로 분할
cmd-pane-close = 창 닫기
cmd-pane-next = 다음 창
cmd-pane-prev = 이전 창
cmd-pane-focus-left = 왼쪽 창에 포커스
cmd-pane-focus-right = 오른쪽 창에 포커스
cmd-pane-focus-up = 위쪽 창에 포커스
cmd-pane-focus-down = 아래쪽 창에 포커스
cmd-pane-resize-left = 창 경계를 왼쪽으로 이동
cmd-pane-resize-right = 창 경계를 오른쪽으로 이동
cmd-pane-resize-up = 창 경계를 위로 이동
cmd-pane-resize-down = 창 경계를 아래로 이동
cmd-pane-swap-left = 왼쪽 창과 바꾸기
cmd-pane-swap-right = 오른쪽 창과 바꾸기
cmd-pane-swap-up = 위쪽 창과 바꾸기
cmd-pane-swap-down = 아래쪽 창과 바꾸기
cmd-pane-zoom = 창 확대 또는 복원
cmd-pane-even = 창 크기 균등하게
cmd-find-open = 창에서 찾기
cmd-block-prev = 이전 블록
cmd-block-next = 다음 블록
cmd-palette-open = 명령 팔레트
cmd-settings-open = 설정
cmd-keyboard-open = 키보드 단축키
cmd-theme-choose = 테마 선택…
cmd-theme-next = 다음 테마
cmd-app-quit = Quorvane 종료
cmd-titlebar-toggle = 제목 표시줄 표시 또는 숨기기
cmd-activity-toggle = 활동 표시 또는 숨기기
cmd-help-open = 도움말
cmd-pane-rename = 창 이름 바꾸기
cmd-pane-stack-new = 창에 새 탭
cmd-pane-stack-next = 창의 다음 탭
cmd-pane-stack-prev = 창의 이전 탭
cmd-pane-unstack = 별도의 창으로 이동
cmd-pane-attach = 파일 첨부…
cmd-attachments-open-folder = 첨부 파일 폴더 열기
cmd-viewer-toggle = 문서 뷰어 표시 또는 숨기기
cmd-viewer-open-file = 뷰어에서 파일 열기
cmd-viewer-toggle-mode = 미리 보기 / 원본 전환
cmd-viewer-toggle-wrap = 뷰어에서 줄 바꿈
cmd-sidebar-toggle = 사이드바 표시 또는 숨기기
cmd-sidebar-focus = 사이드바에 포커스
cmd-app-check-updates = 업데이트 확인
palette-title = 명령 팔레트
palette-placeholder = 명령 입력
palette-no-results = 일치하는 명령이 없습니다
palette-edit-shortcuts = 단축키 편집
keys-search = 단축키 검색
keys-reset-all = 모두 재설정
keys-confirm-title = 단축키 지정
keys-conflict = { $chord }은(는) “{ $command }”에서 사용 중입니다. 여기에 지정하면 그쪽에서는 제거됩니다.
keys-shell-warning = { $chord }은(는) 보통 셸이나 실행 중인 프로그램으로 전달됩니다. 여기에 지정하면 그쪽에서는 더 이상 받을 수 없습니다.
keys-assign-anyway = 그래도 지정
keys-cancel = 취소
keys-remove = “{ $command }”에서 { $chord } 제거
keys-none = 단축키 없음
keys-add-for = “{ $command }”에 단축키 추가
keys-recording = 키를 누르세요… (Esc로 취소)
keys-add = 추가
keys-reset = 재설정
close-tab-title = 이 탭을 닫을까요?
close-pane-title = 이 창을 닫을까요?
close-running = 다음 명령 { $count }개가 아직 실행 중이며 중지됩니다:
close-unknown-command = 실행 중인 프로그램
close-more = …외 { $count }개
close-cancel = 취소
close-tab-confirm = 탭 닫기
close-pane-confirm = 창 닫기
quit-title = Quorvane을 종료할까요?
quit-running = 다음 명령 { $count }개가 아직 실행 중이며 중지됩니다:
quit-idle = 지금 실행 중인 것이 없습니다.
quit-only-running = 실행 중인 것이 없으면 다시 묻지 않기
quit-cancel = 취소
quit-confirm = 종료
blocks-held = 명령 { $count }개가 디스크 공간을 기다리고 있습니다
blocks-held-written = 디스크 공간을 기다리던 명령이 기록되었습니다.
quit-held = 명령 { $count }개가 기록되기 위해 아직 디스크 공간을 기다리고 있습니다. 지금 종료하면 그 기록은 사라집니다.

## Sidebar

sidebar-label = 세션 및 에이전트
sidebar-title = 세션
sidebar-hide = 사이드바 숨기기
sidebar-sessions-empty = 열린 세션이 없습니다.
sidebar-group-agents = 에이전트 { $count }개
sidebar-group-panes = 창 { $count }개
sidebar-resize = 사이드바 크기 조정
sidebar-attention-count = { $count }개가 확인을 기다림
sidebar-status-attention = 확인이 필요합니다
sidebar-status-working = 작업 중
sidebar-status-waiting = 대기 중
sidebar-status-idle = 유휴
sidebar-status-starting = 시작 중
sidebar-status-failed = 시작 실패
sidebar-status-ended = 종료됨
sidebar-status-exited = 종료 코드 { $code }(으)로 종료됨
sidebar-unknown-command = 실행 중인 프로그램
sidebar-rename = “{ $name }” 이름 바꾸기
sidebar-rename-label = “{ $name }”의 새 이름
sidebar-close = “{ $name }” 닫기
sidebar-fold-chip = 폴드
sidebar-open-fold = 폴드 { $name } 열기
sidebar-open-fold-hint = 이 폴드를 창 옆에 열기({ $keys } 또는 헤더를 두 번 클릭)
sidebar-open-fold-hint-unbound = 이 폴드를 창 옆에 열기(헤더를 두 번 클릭해도 열립니다)

## App menu

menu-app = Quorvane
menu-file = 파일
menu-edit = 편집
menu-view = 보기
menu-window = 윈도우
menu-focus-pane = 창에 포커스
menu-resize-pane = 창 크기 조정
menu-swap-pane = 창 바꾸기
menu-go-to-tab = 탭으로 이동
menu-about = Quorvane에 관하여
menu-services = 서비스
menu-hide = Quorvane 가리기
menu-hide-others = 기타 가리기
menu-show-all = 모두 보기
menu-quit = Quorvane 종료
menu-undo = 실행 취소
menu-redo = 실행 복귀
menu-cut = 오려두기
menu-copy = 복사하기
menu-paste = 붙여넣기
menu-select-all = 전체 선택
menu-fullscreen = 전체 화면 전환
menu-minimize = 최소화
menu-zoom = 확대/축소
menu-bring-all-to-front = 모두 앞으로 가져오기
