/*
 * Pins down the plain conversions of fold records: text to slugs and quoted JSON, words to enum
 * values, and records to JSON objects. No test needs a database; each compares fixed input with
 * exact output, so a changed key, limit or fallback shows up directly.
 */
#include "memory/fold/records.h"

#include <gtest/gtest.h>

namespace quorvane::fold {
namespace {

TEST(FoldSlugify, FollowsTheRunRules)
{
    const std::string letters39(39, 'a');
    const std::string letters40(40, 'a');
    // A slug stays under 40 characters. A longer one is cut back to a whole word: alpha, beta and
    // 35 x's would make 46, so alpha-beta remains. A single word of 40 letters has no earlier
    // break to cut at and becomes fold, while 39 letters pass unchanged.
    const struct {
        std::string text;
        std::string slug;
    } cases[] = {
        { "Add OAuth login (v2)!", "add-oauth-login-v2" },
        { "Caf\u00e9 au lait", "caf-au-lait" },
        { "???", "fold" },
        { "", "fold" },
        { letters39, letters39 },
        { letters40, "fold" },
        { "alpha beta " + std::string(35, 'x'), "alpha-beta" },
        { "alpha beta " + std::string(35, 'x') + " c", "alpha-beta" },
        { "  --Fix   login (again)--", "fix-login-again" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(slugify(c.text), c.slug);
        EXPECT_LT(slugify(c.text).size(), 40u);
    }
}

TEST(FoldText, JsonQuoteEscapesLikeAJsonWriter)
{
    EXPECT_EQ(json_quote("a\"b\\c\n\x1b\x7f\u00e9"), "\"a\\\"b\\\\c\\n\\u001b\x7f\u00e9\"");
}

TEST(FoldWords, AgentAndAutopilotWords)
{
    // Agent words are trimmed and matched in any case; autopilot words are trimmed too but must be
    // lowercase.
    EXPECT_EQ(parse_agent_kind(" Claude"), AgentKind::claude);
    EXPECT_EQ(parse_agent_kind("CODEX\n"), AgentKind::codex);
    EXPECT_EQ(parse_agent_kind("cursor"), AgentKind::cursor);
    EXPECT_EQ(parse_agent_kind("cursor-agent"), std::nullopt);
    EXPECT_EQ(parse_agent_kind("aider"), std::nullopt);
    EXPECT_EQ(parse_autopilot_word(" full "), Autopilot::full);
    EXPECT_EQ(parse_autopilot_word("hands-off"), Autopilot::hands_off);
    EXPECT_EQ(parse_autopilot_word("Full"), std::nullopt);
    EXPECT_EQ(parse_autopilot_word(""), std::nullopt);
}

TEST(FoldJson, FoldFormHasNullsBooleansAndSortedKeys)
{
    Fold fold;
    fold.id = "f1";
    fold.autopilot = "ask";
    fold.allow_installs = true;
    const auto text = fold_to_json(fold).dump();
    // Comparing the whole dump fixes the key order and shows that unset optional fields appear as
    // null and are not left out.
    EXPECT_EQ(text,
        "{\"allowInstalls\":true,\"approvedAt\":null,\"autopilot\":\"ask\",\"baseBranch\":\"\","
        "\"broughtInAt\":null,\"broughtInHead\":null,\"createdAt\":\"\",\"createdBy\":\"\","
        "\"folder\":\"\",\"goal\":\"\",\"id\":\"f1\",\"integrationBranch\":\"\",\"name\":\"\","
        "\"plan\":\"\",\"planUpdatedBy\":null,\"repo\":\"\",\"slug\":\"\",\"status\":\"draft\","
        "\"updatedAt\":\"\"}");

    FoldTask task;
    task.seq = -3;
    task.owner = "codex";
    const auto t = task.to_json();
    EXPECT_EQ(t["seq"], -3);
    EXPECT_EQ(t["owner"], "codex");
    EXPECT_TRUE(t["assignee"].is_null());
    // The count includes keys whose value is null, so a new field in the JSON form needs this
    // number changed.
    EXPECT_EQ(t.size(), 12u);

    FoldMember m;
    m.member = "claude";
    m.label = "Lead";
    const auto list = FoldMember::to_json({ m, m });
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["label"], "Lead");
    EXPECT_TRUE(list[1]["lastPane"].is_null());
    EXPECT_EQ(list[0].size(), 11u);
}

} // namespace
} // namespace quorvane::fold
