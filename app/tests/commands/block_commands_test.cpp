/*
 * Tests how a recorded block is typed again, read back, labelled, bookmarked and re-run. The first
 * test calls rerun_input directly; the others send commands through TestApp, with the store
 * written or read directly where a command would not show enough. RecordedBlock spawns a bash
 * session, runs one command and waits for its finished event, so its tests start with a stored
 * block and a live session.
 */
#include "app/tests/support/test_app.h"

#include "core/store/blocks.h"
#include "core/store/sessions.h"

namespace quorvane::commands {
namespace {

using testing_support::channel;
using testing_support::TestApp;

TEST(BlockRerunInput, RefusesForgedControlCharactersAndTypesSeveralLinesOnlyAsAPaste)
{
    struct Case {
        const char* command;
        bool bracketed;
        std::optional<std::string> typed;
    };
    // An empty typed value means the input must be refused. Tab passes, while carriage return,
    // escape and DEL are refused; a newline passes only with bracketed paste, where the text is
    // wrapped in the paste markers. The final carriage return comes after the closing marker, so
    // it acts as Enter and not as pasted text.
    const Case cases[] = {
        { "ls -la", false, "ls -la\r" },
        { "ls -la", true, "ls -la\r" },
        { "printf 'a\tb'", false, "printf 'a\tb'\r" },
        { "for i in 1 2\ndo echo $i\ndone", true, "\x1b[200~for i in 1 2\ndo echo $i\ndone\x1b[201~\r" },
        { "echo one\necho two", true, "\x1b[200~echo one\necho two\x1b[201~\r" },
        { "echo one\necho two", false, std::nullopt },
        { "echo hi\rrm -rf ~", false, std::nullopt },
        { "echo \x1b[201~ escaped", true, std::nullopt },
        { "echo \x7f", false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto typed = block_commands::rerun_input(c.command, c.bracketed);
        if (c.typed) {
            ASSERT_TRUE(typed);
            EXPECT_EQ(*typed, *c.typed);
        } else {
            ASSERT_FALSE(typed);
            EXPECT_EQ(typed.error().kind, CoreErrorKind::invalid_input);
        }
    }
    // Without bracketed paste every line would run on its own.
    EXPECT_EQ(block_commands::rerun_input("true\nrm -rf ~/x", false).error().text,
        "this command spans several lines; copy it instead");
}

TEST(BlockOutputText, AHugeBlockAnswersCappedPartsAndCountsTheRest)
{
    TestApp app;
    constexpr std::size_t mib = 1024 * 1024;
    std::string block_id;
    {
        // The enclosing braces give the database lock back before the command below asks for the
        // block.
        auto db = app.state->lock_db();
        // The session row goes in first because the block names it.
        ASSERT_TRUE(store::sessions::start_session(*db, "s-huge", "/bin/sh", "/", false));
        store::blocks::NewBlock fresh { "s-huge", 1, "cat big", "shell", "/", std::nullopt };
        auto block = store::blocks::insert_running(*db, fresh);
        ASSERT_TRUE(block);
        block_id = block->id;
        // 64 MiB of lines under a 64 MiB cap: all of it is stored, 32 MiB as head, 32 as tail.
        std::vector<std::uint8_t> piece(4 * mib);
        // Every 64th byte is a newline, so lines are 63 letters long and the pieces join at a line
        // end. Letters follow the byte index and do not restart: byte 64 is 'a' + 12, an 'm'.
        for (std::size_t i = 0; i < piece.size(); ++i)
            piece[i] = (i % 64 == 63) ? '\n' : static_cast<std::uint8_t>('a' + i % 26);
        // 16 pieces of 4 MiB make 64 MiB, exactly the cap passed to each append.
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(store::blocks::append_output(*db, block_id, piece, 64 * mib));
    }
    auto output = app.ok("block_output_text", { { "id", block_id } });
    const auto head = output["head"].get<std::string>();
    const auto tail = output["tail"].get<std::string>();
    EXPECT_LE(head.size(), 4 * mib);
    EXPECT_LE(tail.size(), 4 * mib);
    EXPECT_GT(head.size(), 3 * mib);
    EXPECT_TRUE(head.starts_with("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_GT(tail.size(), 3 * mib);
    // 64 MiB stored less two parts of 4 MiB leaves 56 MiB. The count is exact although the sizes
    // of the two texts are checked only as ranges.
    EXPECT_EQ(output["omittedBytes"], 56 * mib);
}

class RecordedBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto info = app.ok("terminal_spawn",
            { { "request", { { "shell", "/bin/bash" }, { "cols", 80 }, { "rows", 24 } } }, { "onData", channel(11) },
                { "onExit", channel(12) }, { "onBlock", channel(13) } });
        session_id = info["id"];
        // The shell computes 42 itself, so finding it in the output proves that the command ran
        // and was not merely echoed. The carriage return stands for Enter.
        app.ok("terminal_write", { { "id", session_id }, { "data", "echo 'first line'; echo $((6*7))\r" } });
        // A fatal failure here keeps the test body from running without a block; the terminal's
        // bytes are printed to show what the shell did.
        ASSERT_TRUE(app.page->wait([&] {
            for (const auto& event : app.page->json(13))
                if (event.value("kind", "") == "finished") {
                    block = event["block"];
                    return true;
                }
            return false;
        })) << app.page->bytes(11);
        block_id = block["id"];
    }

    TestApp app;
    std::string session_id;
    std::string block_id;
    nlohmann::json block;
};

TEST_F(RecordedBlock, LabelBookmarkAndOutputText)
{
    // Spaces around the label are trimmed, and the reply carries the stored form. A null label and
    // a missing one both answer null.
    EXPECT_EQ(app.ok("block_label", { { "id", block_id }, { "label", "  build  " } }), "build");
    EXPECT_EQ(app.ok("block_label", { { "id", block_id }, { "label", nullptr } }), nullptr);
    EXPECT_EQ(app.ok("block_label", { { "id", block_id } }), nullptr);
    EXPECT_EQ(app.ok("block_bookmark", { { "id", block_id }, { "on", true } }), nullptr);
    // Setting the same bookmark twice succeeds, and the audit count below relies on this repeat.
    EXPECT_EQ(app.ok("block_bookmark", { { "id", block_id }, { "on", true } }), nullptr);
    auto output = app.ok("block_output_text", { { "id", block_id } });
    EXPECT_NE(output["head"].get<std::string>().find("first line\n42"), std::string::npos) << output.dump();
    EXPECT_EQ(output["omittedBytes"], 0);

    auto missing = app.call("block_bookmark", { { "id", "no-such-block" }, { "on", false } });
    ASSERT_EQ(missing.kind(), ipc::Reply::Kind::error);
    EXPECT_EQ(missing.command_error(), (ipc::CommandError { "not-found", "not found: block no-such-block" }));

    auto db = app.state->lock_db();
    auto count = db->prepare("SELECT count(*) FROM audit_events WHERE action = 'block.bookmark'");
    ASSERT_TRUE(count && *count->step());
    // Both successful calls are recorded, even the one that changed nothing; the call for the
    // missing block adds no entry.
    EXPECT_EQ(*count->column_int64(0), 2);
}

TEST_F(RecordedBlock, RerunTypesTheCommandIntoTheTargetSession)
{
    EXPECT_EQ(app.ok("block_rerun", { { "sessionId", session_id }, { "id", block_id } }), nullptr);
    // SetUp already produced one finished event on this channel, so the re-run is done when the
    // count reaches two.
    ASSERT_TRUE(app.page->wait([&] {
        int finished = 0;
        for (const auto& event : app.page->json(13))
            finished += event.value("kind", "") == "finished";
        return finished >= 2;
    }));
    auto gone = app.call("block_rerun", { { "sessionId", "nope" }, { "id", block_id } });
    ASSERT_EQ(gone.kind(), ipc::Reply::Kind::error);
    EXPECT_EQ(gone.command_error().code, "session-not-found");

    auto db = app.state->lock_db();
    auto audit = db->prepare("SELECT session_id, details_json FROM audit_events WHERE action = 'block.rerun'");
    ASSERT_TRUE(audit && *audit->step());
    EXPECT_EQ(*audit->column_text(0), session_id);
    EXPECT_EQ(nlohmann::json::parse(*audit->column_text(1)), (nlohmann::json { { "fromSession", session_id } }));
    // The first step gave the accepted re-run; a second row would mean that the call to session
    // "nope" was recorded too.
    EXPECT_FALSE(*audit->step()) << "a refused re-run is not audited";
}

} // namespace
} // namespace quorvane::commands
