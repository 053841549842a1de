/*
 * Runs the tools an agent calls by name inside a fold, and describes them in a catalog of JSON
 * input schemas. A call first resolves the fold and the calling member, then marks that member as
 * seen and busy, and only then reads its arguments and goes to a read here or to a work function.
 * The next-step tool joins two results: a step chosen from the tasks in a fixed order of
 * preference, and news worded from the fold's audit events. The member record is loaded before the
 * mark is written, because the news is measured from the older time in it. Tool names and argument
 * keys have to agree between the catalog and the dispatch.
 */
#include "memory/fold/tools.h"

#include "core/ids.h"
#include "memory/fold/model.h"
#include "memory/fold/work.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace quorvane::fold::tools {

namespace {

using nlohmann::json;

// fold_next looks at this many of the fold's newest audit rows and keeps at most this many lines.
constexpr std::int64_t news_rows = 200;
// The note about earlier updates goes on top of these, so the finished list can hold 16 entries.
constexpr std::size_t news_lines = 15;

json tool(std::string_view name, std::string_view description, json input_schema)
{
    return json { { "name", name }, { "description", description }, { "inputSchema", std::move(input_schema) } };
}

// Body, summary and notes are left out; task_get returns a task in full.
json task_summary(const FoldTask& task)
{
    return json { { "seq", task.seq }, { "title", task.title }, { "status", task.status },
        { "assignee", opt_str(task.assignee) }, { "owner", opt_str(task.owner) } };
}

// The part under "you" comes from the record loaded before the call was marked, while the members
// are read again here. The caller's own entry in that list therefore already shows busy and the
// new time.
MemoryResult<json> fold_status(store::sqlite::Connection& conn, const Fold& fold, const FoldMember& me)
{
    json tasks = json::array();
    for (const auto& task : QV_TRY(model::fold_tasks(conn, fold.id, false)))
        tasks.push_back(task_summary(task));
    return json {
        { "fold",
            json { { "goal", fold.goal }, { "status", fold.status }, { "plan", fold.plan },
                { "integrationBranch", fold.integration_branch }, { "baseBranch", fold.base_branch } } },
        { "you",
            json {
                { "member", me.member }, { "role", me.role }, { "worktree", me.worktree }, { "branch", me.branch } } },
        { "members", FoldMember::to_json(QV_TRY(model::active_members(conn, fold.id))) },
        { "tasks", std::move(tasks) },
    };
}

// Returns 0 when the details hold no usable number, a value that required_seq does not accept as a
// task number either.
std::int64_t task_number(const json& details)
{
    if (!details.is_object() || !details.contains("task"))
        return 0;
    const auto& task = details["task"];
    // nlohmann keeps parsed non-negative integers as unsigned, and its integer test accepts those
    // too, so this case has to come first. 9223372036854775808 is one above the signed maximum and
    // gives 0 here, where a plain cast would turn it negative.
    if (task.is_number_unsigned()) {
        const auto value = task.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            ? 0
            : static_cast<std::int64_t>(value);
    }
    if (task.is_number_integer())
        return task.get<std::int64_t>();
    return 0;
}

// A missing key and a value that is not text both give nullopt, which lets news_line choose its
// fallback. The contains test has to come before the index, since a const json must not be indexed
// with a missing key.
std::optional<std::string> detail_text(const json& details, const char* key)
{
    if (details.is_object() && details.contains(key) && details[key].is_string())
        return details[key].get<std::string>();
    return std::nullopt;
}

// Words one audit event for the reader, or gives nullopt for an action without a sentence, which
// gather_news then skips. It expects the task number under "task" and the names under "member",
// "assignee" or "to" in the event's details.
std::optional<std::string> news_line(const NewsItem& item, const Fold& fold, const std::vector<FoldTask>& tasks)
{
    const auto n = task_number(item.details);
    std::string task = fmt::format("task {}", n);
    // The title is the task's present one, not one kept in the event. Task 3 titled Parser reads
    // as task 3 "Parser"; a number that is not in the list stays a bare number.
    if (const auto it = std::find_if(tasks.begin(), tasks.end(), [n](const FoldTask& t) { return t.seq == n; });
        it != tasks.end())
        task += fmt::format(" \"{}\"", it->title);
    const auto actor = actor_label(item.actor);
    const auto& a = item.action;
    if (a == "fold.merge")
        return fmt::format("{} merged {} into {}. If your work needs it, run `git merge {}` in your worktree.", actor,
            task, fold.integration_branch, fold.integration_branch);
    if (a == "fold.task.done")
        return fmt::format("{} handed in {} for review.", actor, task);
    if (a == "fold.task.drop")
        return fmt::format("{} was dropped.", task);
    if (a == "fold.member.add")
        return fmt::format("{} joined the fold.", detail_text(item.details, "member").value_or("?"));
    if (a == "fold.member.remove")
        return fmt::format("{} left the fold.", detail_text(item.details, "member").value_or("?"));
    if (a == "fold.task.create") {
        if (const auto assignee = detail_text(item.details, "assignee"))
            return fmt::format("{} added {} for {}.", actor, task, *assignee);
        return fmt::format("{} added {}.", actor, task);
    }
    if (a == "fold.task.assign")
        return fmt::format("{} was assigned to {}.", task, detail_text(item.details, "to").value_or("?"));
    if (a == "fold.plan.approve")
        return std::string("The user approved the plan; its tasks are open.");
    if (a == "fold.task.approve")
        return fmt::format("{} was approved and can be claimed.", task);
    if (a == "fold.task.release")
        return fmt::format("{} gave {} back; it is open again.", actor, task);
    // An action not listed above is no error; it simply yields no news.
    return std::nullopt;
}

MemoryResult<std::vector<std::string>> gather_news(
    store::sqlite::Connection& conn, const Fold& fold, const FoldMember& me)
{
    std::vector<std::string> lines;
    // A member never seen before has no point in time to count from, so the first look brings no
    // news instead of the whole history.
    if (!me.last_seen_at)
        return lines;
    // This is the time stored before the current call was marked. Reading the member again here
    // would give the present moment and leave nothing to report.
    const auto& since = *me.last_seen_at;
    // Dropped tasks are loaded too, so that an event about one can still show its title.
    const auto tasks = QV_TRY(model::fold_tasks(conn, fold.id, true));
    // Descending order makes the limit keep the newest rows. State reports and wakes are excluded
    // in the query itself, so they do not use up the 200 rows.
    auto st = QV_TRY(conn.prepare("SELECT ts, actor_id, action, details_json FROM audit_events WHERE target_type = "
                                  "'fold' AND target_id = ?1 AND action NOT IN ('fold.member.state', 'fold.wake') "
                                  "ORDER BY seq DESC LIMIT ?2"));
    QV_TRY(st.bind_all(fold.id, news_rows));
    while (QV_TRY(st.step())) {
        const auto item = QV_TRY(news_from_row(st));
        // The timestamps are compared as text, which follows time only while both are written in
        // the same sortable format. The reader's own actions are skipped.
        if (item.ts > since && item.actor != me.member) {
            if (auto line = news_line(item, fold, tasks))
                lines.push_back(std::move(*line));
        }
    }
    // The rows came newest first, and the reader gets them oldest first. This has to happen before
    // the cut below, which removes lines from the front.
    std::reverse(lines.begin(), lines.end());
    if (lines.size() > news_lines) {
        // With 20 lines, dropped is 5: the five oldest are erased and the note goes in front of
        // the 15 left. The count covers only lines made from the rows read, not events beyond the
        // row limit.
        const auto dropped = lines.size() - news_lines;
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(dropped));
        lines.insert(lines.begin(), fmt::format("({} earlier updates; fold_status shows the whole fold.)", dropped));
    }
    return lines;
}

MemoryResult<json> fold_next(store::sqlite::Connection& conn, const Fold& fold, const FoldMember& me)
{
    const auto tasks = QV_TRY(model::fold_tasks(conn, fold.id, false));
    // The pointer leads into tasks, so that vector must stay unchanged while it is used. Tasks
    // come ordered by seq, so the lowest matching number wins.
    const auto first = [&](auto&& pred) -> const FoldTask* {
        const auto it = std::find_if(tasks.begin(), tasks.end(), pred);
        return it == tasks.end() ? nullptr : &*it;
    };
    // Only tasks this member owns count; a task without an owner does not equal any name.
    const auto mine = [&](TaskStatus status) {
        return first([&](const FoldTask& t) { return t.status == status && t.owner == me.member; });
    };
    json next;
    // The branches are in order of priority, with work already held before anything new. A member
    // who owns blocked task 2 and is the assignee of open task 5 is told to wait on task 2.
    if (const auto* t = mine(TaskStatus::working)) {
        next = json { { "next", "continue" }, { "task", QV_TRY(work::task_with_notes_json(conn, *t)) } };
    } else if (const auto* t = mine(TaskStatus::blocked)) {
        next = json { { "next", "wait" }, { "reason", "your question is waiting for an answer" },
            { "task", QV_TRY(work::task_with_notes_json(conn, *t)) } };
    } else if (fold.status == FoldStatus::draft) {
        // While the fold is a draft nobody is sent to claim, even if a task is open. The lead is
        // told how to move the plan forward; the others just wait.
        next = json { { "next", "wait" },
            { "reason",
                me.role == "lead" ? "the plan is not approved yet: write it with plan_write and task_create, then "
                                    "ask the user to approve it"
                                  : "the plan is not approved yet" } };
    } else if (const auto* t
        = first([&](const FoldTask& t) { return t.status == TaskStatus::open && t.assignee == me.member; })) {
        // A task meant for this member goes before one meant for nobody, whatever their numbers:
        // assigned task 7 is offered before unassigned task 3.
        next = json { { "next", "claim" }, { "task", QV_TRY(work::task_with_notes_json(conn, *t)) } };
    } else if (const auto* t = first([](const FoldTask& t) { return t.status == TaskStatus::open && !t.assignee; })) {
        next = json { { "next", "claim" }, { "task", QV_TRY(work::task_with_notes_json(conn, *t)) } };
    } else {
        // Also reached when open tasks exist but all of them are meant for other members.
        next = json { { "next", "wait" }, { "reason", "no open task for you right now" } };
    }
    auto news = QV_TRY(gather_news(conn, fold, me));
    // Without news the key is left out, not set to an empty list.
    if (!news.empty())
        next["news"] = string_list(news);
    return next;
}

// A value of the wrong type counts as absent, so an assignee given as a number is the same as
// none. required_str turns those cases into an error.
std::optional<std::string> optional_str(const json& arguments, const char* key)
{
    if (arguments.is_object() && arguments.contains(key) && arguments[key].is_string())
        return arguments[key].get<std::string>();
    return std::nullopt;
}

} // namespace

// For the tools that take a task number and one text, both required. The name becomes the property
// key, so it has to be the key call_fold_tool asks required_str for.
json schema(const json& seq_property, std::string_view name, std::string_view description)
{
    return json {
        { "type", "object" },
        { "properties",
            json { { "seq", seq_property },
                { std::string(name), json { { "type", "string" }, { "description", description } } } } },
        { "required", json::array({ "seq", name }) },
    };
}

json fold_tool_catalog()
{
    // The schema only tells the caller what to send; required_seq checks the lower bound again
    // when the call arrives.
    const json seq_property { { "type", "integer" }, { "minimum", 1 }, { "description", "The task number." } };
    const json empty { { "type", "object" }, { "properties", json::object() } };
    const json seq_only { { "type", "object" }, { "properties", json { { "seq", seq_property } } },
        { "required", json::array({ "seq" }) } };
    // The words "Lead only" are advice to the agent, not a check. The dispatch hands the caller's
    // record, role or name on to the work functions.
    return json::array({
        tool("fold_status",
            "The fold you work in: goal, plan, members (with your role and worktree) and every task with its state "
            "and owner.",
            empty),
        tool("fold_next",
            "What to do next: continue your task, wait (and why), or the task to claim, with its full text and "
            "history; plus news: what the user and other members did since you last looked (merges, approvals, new "
            "tasks).",
            empty),
        tool("task_get", "One task in full, with its history of progress notes, questions and answers.", seq_only),
        tool("task_claim",
            "Claim an open task before you start on it. Fails if someone else has it or it is meant for another "
            "member.",
            seq_only),
        tool("task_progress", "Add a short progress note to your task.",
            schema(seq_property, "text", "What you did or found.")),
        tool("task_block",
            "Stop on your task with a question for the lead or the user; fold_next tells you when it is answered.",
            schema(seq_property, "question", "What you need decided.")),
        tool("task_done",
            "Hand your task in for review. Commit your work in your worktree first; the user merges that commit.",
            schema(seq_property, "summary", "What changed and how you checked it.")),
        tool("task_release", "Give your task back so another member can claim it.", seq_only),
        tool("plan_write", "Lead only: write or revise the plan before the user approves it.",
            json { { "type", "object" },
                { "properties",
                    json { { "plan", json { { "type", "string" }, { "description", "The plan, in Markdown." } } } } },
                { "required", json::array({ "plan" }) } }),
        tool("task_create", "Lead only: draft a task. Drafts become claimable when the user approves them.",
            json { { "type", "object" },
                { "properties",
                    json {
                        { "title", json { { "type", "string" } } },
                        { "body",
                            json { { "type", "string" },
                                { "description",
                                    "Self-contained: the goal, the files involved and how to tell it is done." } } },
                        { "assignee",
                            json { { "type", "string" }, { "description", "Member it is meant for (optional)." } } },
                    } },
                { "required", json::array({ "title", "body" }) } }),
        tool("task_assign", "Lead only: say which member a task that nobody has claimed is meant for.",
            schema(seq_property, "member", "The member to give it to.")),
        tool("task_answer", "Lead only: answer a blocked task's question so its owner can carry on.",
            schema(seq_property, "answer", "The decision.")),
    });
}

MemoryResult<std::int64_t> required_seq(const json& arguments)
{
    // A missing, mistyped or out-of-range number gets this same message.
    const auto missing = [] { return std::unexpected(MemoryError::invalid_input("missing 'seq' (the task number)")); };
    if (!arguments.is_object() || !arguments.contains("seq"))
        return missing();
    const auto& seq = arguments["seq"];
    if (seq.is_number_unsigned()) {
        const auto value = seq.get<std::uint64_t>();
        // Both ends are checked while the value is still unsigned, so the cast below cannot change
        // it.
        if (value == 0 || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return missing();
        return static_cast<std::int64_t>(value);
    }
    // Parsed negative numbers arrive here and are refused; a signed positive value built in code
    // passes. 3.0 is a floating-point number to nlohmann and falls through to the error.
    if (seq.is_number_integer() && seq.get<std::int64_t>() > 0)
        return seq.get<std::int64_t>();
    return missing();
}

// An empty string counts as present and is returned; only an absent key or a value that is not
// text is an error.
MemoryResult<std::string> required_str(const json& arguments, std::string_view key)
{
    const std::string k(key);
    if (arguments.is_object() && arguments.contains(k) && arguments[k].is_string())
        return arguments[k].get<std::string>();
    return std::unexpected(MemoryError::invalid_input(fmt::format("missing '{}'", key)));
}

std::string actor_label(std::string_view actor_id)
{
    // check_member_name refuses both of these words as member names, so a member who passed that
    // check is not shown as the user. Other ids are shown as they are.
    return actor_id == "user" || actor_id == "local" ? std::string("The user") : std::string(actor_id);
}

// Positions follow the select list in gather_news: time, actor, action, details.
MemoryResult<NewsItem> news_from_row(const store::sqlite::Statement& row)
{
    NewsItem item;
    item.ts = QV_TRY(row.column_text(0));
    item.actor = QV_TRY(row.column_text(1));
    item.action = QV_TRY(row.column_text(2));
    // With exceptions turned off, malformed text gives a discarded value instead of throwing out
    // of the news.
    if (const auto details = QV_TRY(row.column_optional_text(3)))
        item.details = json::parse(*details, nullptr, false);
    // Replaced by null, so the is_object tests in task_number and detail_text fail and the event
    // is treated as having no details.
    if (item.details.is_discarded())
        item.details = nullptr;
    return item;
}

MemoryResult<json> call_fold_tool(store::sqlite::Connection& conn, const Identity& identity,
    const std::optional<FoldContext>& context, std::string_view name, const json& args)
{
    if (!context)
        return std::unexpected(MemoryError::refused("this agent was not started for a fold"));
    // Fold and member are looked up afresh on each call, so an agent whose fold was archived or
    // whose membership ended is turned away at its next call.
    const auto fold = QV_TRY(model::load_live_fold(conn, context->fold_id));
    auto found = model::find_member(conn, fold.id, context->member);
    if (!found)
        return std::unexpected(MemoryError::refused(fmt::format("{} is not a member of this fold", context->member)));
    // This record still holds the last_seen_at from before the update below, which gather_news
    // depends on.
    const auto& me = *found;
    {
        // Written before the tool name is looked at, so plain reads mark the member as busy and
        // seen too. Parameter 2 is used twice, which makes the two times equal.
        auto mark = QV_TRY(conn.prepare("UPDATE fold_members SET last_pane = ?1, last_seen_at = ?2, state = 'busy', "
                                        "state_at = ?2 WHERE fold_id = ?3 AND member = ?4"));
        QV_TRY(mark.bind_all(identity.pane, ids::now_timestamp(), fold.id, me.member));
        QV_TRY(mark.run());
    }

    // The work functions return a task or an error, and this passes the error on and turns the
    // task into JSON. The return type is spelled out because the two ways out have different
    // types.
    const auto task_json
        = [](MemoryResult<FoldTask> task) -> MemoryResult<json> { return QV_TRY(std::move(task)).to_json(); };
    if (name == "fold_status")
        return fold_status(conn, fold, me);
    if (name == "fold_next")
        return fold_next(conn, fold, me);
    if (name == "task_get") {
        // Arguments are read before the work starts, here and in the tools below, so a missing one
        // ends the call before any task is touched.
        const auto seq = QV_TRY(required_seq(args));
        return work::task_with_notes_json(conn, QV_TRY(model::task_by_seq(conn, fold.id, seq)));
    }
    if (name == "task_claim") {
        const auto seq = QV_TRY(required_seq(args));
        return task_json(work::claim_task(conn, identity, fold, me, seq));
    }
    if (name == "task_progress") {
        const auto seq = QV_TRY(required_seq(args));
        const auto text = QV_TRY(required_str(args, "text"));
        return task_json(work::add_progress(conn, identity, fold.id, me.member, seq, text));
    }
    if (name == "task_block") {
        const auto seq = QV_TRY(required_seq(args));
        const auto question = QV_TRY(required_str(args, "question"));
        return task_json(work::block_task(conn, identity, fold.id, me.member, seq, question));
    }
    if (name == "task_done") {
        const auto seq = QV_TRY(required_seq(args));
        const auto summary = QV_TRY(required_str(args, "summary"));
        return task_json(work::hand_in_task(conn, identity, fold, me, seq, summary));
    }
    if (name == "task_release") {
        const auto seq = QV_TRY(required_seq(args));
        return task_json(work::release_task(conn, identity, fold.id, me.member, seq));
    }
    if (name == "plan_write") {
        const auto plan = QV_TRY(required_str(args, "plan"));
        // Only failure matters from this call; on success the answer is a fixed confirmation, not
        // the plan sent back.
        QV_TRY(work::write_plan(conn, identity, fold, me, plan));
        return json { { "plan", "saved" } };
    }
    if (name == "task_create") {
        const auto title = QV_TRY(required_str(args, "title"));
        // A missing assignee is passed on as nullopt, which stays distinct from an empty name.
        return task_json(work::create_task(
            conn, identity, fold, me, title, optional_str(args, "body").value_or(""), optional_str(args, "assignee")));
    }
    if (name == "task_assign") {
        const auto seq = QV_TRY(required_seq(args));
        const auto member = QV_TRY(required_str(args, "member"));
        // The member argument is the one who gets the task, not the caller; the caller is
        // represented by role.
        return task_json(work::assign_task(conn, identity, fold.id, me.role, seq, member));
    }
    if (name == "task_answer") {
        const auto seq = QV_TRY(required_seq(args));
        const auto answer = QV_TRY(required_str(args, "answer"));
        return task_json(work::answer_task(conn, identity, fold.id, me.member, seq, answer));
    }
    // Names are compared exactly, case included, so a tool added to the catalog needs its own
    // branch above or it ends here.
    return std::unexpected(MemoryError::invalid_input(fmt::format("unknown tool '{}'", name)));
}

} // namespace quorvane::fold::tools
