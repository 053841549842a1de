/*
 * Supplies the Korean wording of the command line's messages as one constant text. Many lines
 * place the gaps in another order than English does, and their names keep each value tied to its
 * place. As with its siblings, editing a message means rebuilding the program, since the text is
 * compiled in.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// Some Korean particles change with the last sound of the word before them, which is unknown for a
// placeholder, so both forms are written, as in 을(를), 은(는) and 이(가). Particles such as 에, 에서 and
// 에게 do not change and stand alone. In fold-created the folder comes first: slug demo in /w gives
// "/w에 폴드 demo을(를) 만들었습니다." Particles attach to the placeholder without a space.
const std::string_view ko = R"ftl(# quorvane-memory: messages of the command line, Korean (ko).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = 터미널 창 사이에서 AI 에이전트가 함께 쓰는 메모리.
cli-registered = { $agent }에 등록했습니다.
cli-updated = { $agent }의 등록을 업데이트했습니다.
cli-unchanged = { $agent }은(는) 이미 설정되어 있습니다.
cli-not-present = { $agent }을(를) 찾지 못해 건너뛰었습니다.
cli-removed = { $agent }에서 제거했습니다.
cli-restart-hint = 실행 중인 에이전트 세션을 다시 시작해 메모리 서버를 불러오게 하세요.

cli-status-db = 데이터베이스: { $path }
cli-status-binary = 프로그램: { $path }
cli-status-on = { $agent }: 등록됨
cli-status-off = { $agent }: 등록 안 됨
cli-status-workspace = { $workspace }에 항목 { $count }개

cli-no-entries = 아직 메모리 항목이 없습니다.
cli-saved = { $id }을(를) 저장했습니다.
cli-forgotten = { $id }을(를) 잊었습니다. 되돌리려면: quorvane-memory restore { $id }
cli-restored = { $id }을(를) 복원했습니다.

cli-error = 오류 ({ $code }): { $message }
cli-unknown-command = 알 수 없는 명령: { $command }

fold-created = { $folder }에 폴드 { $slug }을(를) 만들었습니다.
fold-start-member = { $member } 시작: { $command }
fold-first-message = 그런 다음 이 첫 메시지를 보내세요: { $message }
fold-none = 아직 폴드가 없습니다.
fold-status-head = 폴드 { $slug } ({ $status }): { $goal }
fold-members = 구성원 (* 리드):
fold-tasks = 작업:
fold-no-tasks = 아직 작업이 없습니다.

fold-task-added = 작업 { $seq } 추가: { $title }
fold-plan-approved = 계획을 승인했습니다. 맡을 수 있는 작업: { $count }.
fold-task-approved = 작업 { $seq }을(를) 맡을 수 있습니다.
fold-answered = 작업 { $seq }에 답했습니다. 담당자가 계속할 수 있습니다.
fold-changes-sent = 작업 { $seq }을(를) { $owner }에게 돌려보냈습니다.
fold-merged = 작업 { $seq }을(를) { $branch }에 병합했습니다 ({ $commit }).
fold-conflict = 작업 { $seq }이(가) { $branch }와(과) 충돌합니다: { $files }. 아무것도 병합하지 않았습니다. 담당자에게 { $branch }을(를) 자기 브랜치에 병합한 뒤 다시 제출하라고 요청하세요.
fold-dropped = 작업 { $seq }을(를) 버렸습니다. 폴드 기록에는 남아 있습니다.
fold-ended = 폴드 { $slug }을(를) 종료했습니다. 브랜치와 워크트리는 { $folder }에 남아 있습니다.

cli-hooks-added = { $agent }이(가) 차례를 마치면 Quorvane에 알립니다 (깨우기 훅 추가됨).
cli-hooks-skipped = { $agent }은(는) 차례를 마칠 때 이미 { $program }을(를) 실행하므로 깨우기를 끈 채로 둡니다.
cli-hooks-removed = { $agent }에서 깨우기 훅을 제거했습니다.
)ftl";

} // namespace quorvane::i18n::texts
