# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = 실행 중
block-status-ok = 성공
block-status-failed = 실패(종료 코드 { $code })
block-status-interrupted = 중단됨
block-status-interactive = 대화형 프로그램
block-select = { $command }의 블록 선택
block-branch = Git 브랜치 { $branch }
block-copy-output = 출력 복사
block-copy-command = 명령 복사
block-rerun = 다시 실행
block-rerun-refused = 다시 실행할 수 없습니다
block-bookmark = 북마크
block-unbookmark = 북마크 해제
block-rename = 이름 바꾸기
block-rename-field = 이 블록의 이름
block-toolbar-label = 블록 { $command }
block-label-title = { $label }: { $command }
block-command-unknown = 알 수 없는 명령
block-output-omitted = [… 출력 { $size } { $unit }은(는) 보관되지 않음 …]

## Banner

blocks-unavailable = 이 셸은 셸 통합 표시를 보내지 않으므로 명령이 블록으로 표시되지 않습니다.
blocks-learn-more = 자세히 알아보기
blocks-dismiss = 닫기

## History panel

history-title = 명령 기록
history-search = 명령 기록 검색
history-count = 명령 { $count }개
history-empty = 일치하는 명령이 없습니다.
history-tag-here = 이 폴더
history-tag-shell = 셸 기록
history-hint = Enter 또는 Tab은 삽입, { $run }은(는) 실행, Escape는 닫기입니다.
