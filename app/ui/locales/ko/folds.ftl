# Folds: several agents working on one goal in one repository.

cmd-fold-new = 폴드: 새 폴드…
cmd-fold-panel = 폴드: 폴드 표시 또는 숨기기
cmd-fold-list = 폴드: 모든 폴드 보기

## The fold panel and the fold notices

fold-panel-title = 폴드
fold-panel-new = 새 폴드
fold-panel-close = 폴드 닫기
fold-panel-empty = 아직 폴드가 없습니다. 새 폴드로 시작하세요.
fold-state-draft = 계획 미승인
fold-state-active = 진행 중
fold-state-done = 완료
fold-state-archived = 종료됨
fold-view-progress = 작업 { $total }개 중 { $merged }개 병합됨
fold-list-waiting = { $count }개가 확인을 기다림
fold-list-open = { $fold } 열기
fold-list-open-button = 열기
fold-list-ended = 종료됨({ $count })
fold-notices = 폴드 알림
fold-notice-plan = 폴드 “{ $fold }”: 계획이 승인을 기다리고 있습니다.
fold-notice-question = 폴드 “{ $fold }”: { $member }에게 작업 { $seq }에 대한 질문이 있습니다.
fold-notice-review = 폴드 “{ $fold }”: 작업 { $seq }을(를) 병합할 수 있습니다.
fold-notice-finish = 폴드 “{ $fold }” 완료: 작업 결과를 내 폴더로 가져오세요.
fold-notice-review-button = 검토
fold-notice-dismiss = 닫기

## The fold view: header, plan and callout

fold-new-loading = 저장소를 찾는 중…
fold-view-close = 폴드 닫기
fold-view-dock = 창 옆에 고정
fold-view-page = 페이지로 보기
fold-view-resize = 폴드 보기 크기 조정
fold-view-all = 모든 폴드
fold-view-all-hint = 종료된 폴드를 포함해 모든 폴드 보기
fold-view-progress-label = 병합된 작업
fold-view-tasks = 작업
fold-autopilot-ask = 묻기
fold-autopilot-hands-off = 맡기기
fold-autopilot-full = 전체
fold-autopilot-ask-what = 승인이 필요한 모든 작업 전에 에이전트가 묻습니다.
fold-autopilot-hands-off-what = 에이전트가 묻지 않고 자기 워크트리에서 파일을 편집하고 일반 명령을 실행합니다.
fold-autopilot-full-what = 에이전트가 묻지 않고 모든 명령을 실행합니다. 워크트리 밖에 영향을 주는 명령도 포함됩니다.
fold-autopilot-chip = 자동 조종: { $level }
fold-autopilot-chip-installs = 설치 허용
fold-panel-started-from = { $branch }에서 시작
fold-panel-plan = 계획
fold-panel-no-plan = 아직 계획이 없습니다. 리더가 시작할 때 작성합니다.
fold-callout-title = 모든 작업이 병합되었습니다
fold-callout-body = 합쳐진 작업은 폴드의 통합 브랜치에 있습니다. 내 폴더의 { $base }(으)로 가져오거나 먼저 사용해 보세요.
fold-callout-in-title = 작업이 내 폴더에 있습니다
fold-callout-in-body = { $base }에 병합되었습니다. 내 폴더에서 사용해 보세요.
fold-action-try = 사용해 보기
fold-action-try-first = 먼저 사용해 보기
fold-action-approve-plan = 계획 승인
fold-action-bring-in = { $base }(으)로 가져오기
fold-action-end = 폴드 종료
fold-end-title = 이 폴드를 종료할까요?
fold-end-body = 에이전트는 더 이상 이 폴드에서 작업을 받지 않으며, 폴드는 종료된 폴드로 이동합니다.
fold-end-unmerged = 작업 { $count }개가 아직 병합되지 않았습니다. 해당 작업 내용은 에이전트의 브랜치에 남습니다.
fold-end-close-panes = 폴드의 창 닫기
fold-confirm-bring-title = 폴드의 작업을 { $base }(으)로 가져올까요?
fold-confirm-bring-body = Quorvane이 폴드의 통합 브랜치를 내 폴더의 { $base }에 병합합니다. 빌드하거나 실행하지는 않습니다.
fold-stats-merged = 병합됨
fold-stats-working = 작업 중인 에이전트

## The board and the tasks

fold-column-waiting = 내 확인 대기
fold-column-todo = 할 일
fold-column-progress = 진행 중
fold-column-done = 완료
fold-status-draft = 초안
fold-status-open = 열림
fold-status-working = 작업 중
fold-status-blocked = 질문 있음
fold-status-review = 병합 준비됨
fold-status-merged = 병합됨
fold-status-dropped = 취소됨
fold-panel-add-task = 작업 추가
fold-panel-add-task-button = 추가
fold-panel-no-tasks = 아직 작업이 없습니다.
fold-task-title = 제목
fold-task-body = 해야 할 일(선택 사항)
fold-task-for-label = 담당
fold-task-anyone = 누구나
fold-task-owner = { $member } 담당
fold-task-for = { $member } 지정
fold-task-brief = 개요
fold-task-question = 질문
fold-task-summary = 제출 내용
fold-task-history = 기록
fold-task-history-earlier = 이전 메모 { $count }개
fold-task-read = 전체 읽기
fold-reader-back = 보드로 돌아가기
fold-show-more = 더 보기
fold-show-less = 간단히 보기
fold-note-progress = 진행 상황 보고:
fold-note-question = 질문:
fold-note-answer = 답변:
fold-note-changes = 변경 요청:
fold-note-summary = 요약:
fold-you = 나
fold-send = 보내기
fold-cancel = 취소
fold-write-answer = 답변 작성
fold-write-changes = 무엇을 바꿔야 하나요?
fold-action-approve = 승인
fold-action-answer = 답변
fold-action-merge = 병합
fold-action-changes = 변경 요청
fold-action-drop = 취소
fold-action-complete = 완료로 표시
fold-action-complete-hint = 작업 내용이 이미 폴드에 들어가 있으면 이 작업을 완료로 닫습니다
fold-confirm-complete-title = 작업 { $seq }을(를) 완료로 표시할까요?
fold-confirm-complete-body = 별도의 병합 없이 병합됨으로 닫힙니다. 다른 작업이 이미 이 작업 내용을 가져왔을 때 사용하세요.
fold-confirm-drop-title = 작업 { $seq }을(를) 취소할까요?
fold-confirm-drop-body = 더 이상 아무도 이 작업을 하지 않습니다. 에이전트의 브랜치에 있는 작업 내용은 그대로 남습니다.
fold-confirm-drop = 작업 취소
fold-done-approved = 계획을 승인했습니다. 이제 에이전트가 작업을 맡을 수 있습니다.
fold-done-approved-task = 작업 { $seq }을(를) 승인했습니다.
fold-done-task-added = 작업을 추가했습니다.
fold-done-answered = 작업 { $seq }에 답변했습니다.
fold-done-changes = 메모와 함께 작업 { $seq }을(를) 되돌려 보냈습니다.
fold-done-completed = 작업 { $seq }을(를) 완료로 표시했습니다.
fold-done-dropped = 작업 { $seq }을(를) 취소했습니다.
fold-done-merged = 작업 { $seq }을(를) 병합했습니다.
fold-done-conflict = 작업 { $seq }이(가) { $files }에서 충돌합니다. 아무것도 병합되지 않았습니다. 담당자에게 통합 브랜치를 병합한 뒤 다시 제출하도록 요청하세요.
fold-done-conflict-sent = 작업 { $seq }이(가) { $files }에서 충돌합니다. 아무것도 병합되지 않았습니다. 해결한 뒤 다시 제출하도록 { $member }에게 되돌려 보냈습니다.
fold-done-brought-in = 이제 폴드의 작업이 내 폴더의 { $base }에 있습니다.
fold-done-bring-conflict = 가져올 수 없습니다: 내 브랜치에서도 { $files }이(가) 변경되었습니다. 아무것도 바뀌지 않았습니다.
fold-done-ended = 폴드를 종료했습니다. 브랜치와 워크트리는 보관됩니다.
fold-done-ended-closed = 폴드를 종료하고 창을 닫았습니다. 브랜치와 워크트리는 보관됩니다.

## Members

fold-panel-members = 멤버
fold-panel-lead = 리더
fold-panel-add-member = 에이전트 추가
fold-panel-add-member-pick = 선택…
fold-member-idle = 프롬프트에서 대기 중
fold-member-busy = 작업 중
fold-member-unknown = 아직 보고 없음
fold-pane-closed = 창 닫힘
fold-pane-stopped = 실행 중 아님
fold-member-on-task = 작업 { $seq } 진행 중
fold-member-rename = { $member } 이름 바꾸기
fold-member-rename-label = { $member }의 새 이름
fold-member-rename-save = 저장
fold-member-actions = { $member } 작업 메뉴
fold-action-open-agent = 열기
fold-action-start-agent = 시작
fold-action-nudge = 재촉
fold-action-stop-agent = 에이전트 중지
fold-action-remove = 제거
fold-action-message-of = { $member }에게 메시지
fold-action-show-pane-of = { $member }의 창 보기
fold-confirm-remove-title = { $member }을(를) 폴드에서 제거할까요?
fold-confirm-remove-body = 시작한 작업은 열린 작업으로 돌아가고, 이 멤버에게 지정된 작업은 누구나 맡을 수 있게 됩니다. 창은 닫힙니다. 프로젝트 사본과 기록은 보관됩니다.
fold-add-agent-confirm = “{ $fold }”에 { $agent }을(를) 하나 더 추가할까요? 자체 프로젝트 사본과 새 창을 받고 바로 시작합니다. 무엇을 할지는 리더가 정합니다.
fold-add-agent-button = { $agent } 추가
fold-done-member = { $member }을(를) 추가했습니다.
fold-done-removed = { $member }을(를) 폴드에서 제거했습니다. 시작한 작업은 다른 멤버에게 돌아갔습니다.
fold-done-renamed = { $member }(으)로 이름을 바꿨습니다.
fold-done-started = { $member }의 에이전트를 다시 시작했습니다.
fold-done-opened = { $member }의 창을 열고 에이전트를 시작했습니다.
fold-done-nudged = { $member }을(를) 재촉했습니다.
fold-done-stopped = { $member }에게 중지를 요청했습니다.
fold-done-message = { $member }에게 보냈습니다.
fold-message-not-running = { $member }의 에이전트가 실행 중이 아닙니다. 먼저 시작한 다음 메시지를 보내세요.
fold-message-placeholder = { $member }에게 전할 말: 힌트, 수정 사항, 질문…
fold-message-hint = 작업 목록이 아니라 에이전트에게 바로 전달됩니다.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = 활동
fold-view-no-activity = 아직 아무 일도 없습니다.
fold-event-create = 폴드를 시작했습니다.
fold-event-plan-write = 계획을 작성했습니다.
fold-event-plan-approve = 계획을 승인했습니다.
fold-event-task-create =
    { $you ->
        [yes] 작업 { $seq }을(를) 추가했습니다.
       *[other] 작업 { $seq }의 초안을 만들었습니다.
    }
fold-event-task-approve = 작업 { $seq }을(를) 승인했습니다.
fold-event-task-assign = 작업 { $seq }을(를) { $member }에게 맡겼습니다.
fold-event-task-claim = 작업 { $seq }을(를) 맡았습니다.
fold-event-task-progress = 작업 { $seq }의 진행 상황을 보고했습니다.
fold-event-task-block = 작업 { $seq }에 대해 질문했습니다.
fold-event-task-answer = 작업 { $seq }의 질문에 답변했습니다.
fold-event-task-done = 작업 { $seq }을(를) 제출했습니다.
fold-event-task-release = 작업 { $seq }을(를) 반납했습니다.
fold-event-task-drop = 작업 { $seq }을(를) 취소했습니다.
fold-event-task-complete = 작업 { $seq }을(를) 완료로 표시했습니다.
fold-event-merge = 작업 { $seq }을(를) 병합했습니다.
fold-event-merge-changes = 작업 { $seq }에 변경을 요청했습니다.
fold-event-merge-conflict = 작업 { $seq }을(를) 병합하다가 충돌이 발생했습니다.
fold-event-member-add = { $member }을(를) 폴드에 추가했습니다.
fold-event-member-rename = { $member }의 이름을 바꿨습니다.
fold-event-member-message = { $member }에게 메시지를 보냈습니다.
fold-event-member-remove = { $member }을(를) 폴드에서 제거했습니다.
fold-event-bring-in = 폴드의 작업을 가져왔습니다.
fold-event-bring-in-conflict = 작업을 가져오다가 충돌이 발생했습니다.
fold-event-archive = 폴드를 종료했습니다.
fold-event-other = 폴드를 업데이트했습니다.
