/*
 * Checks how a command's record and its output are stored, read back, labelled and closed, against
 * a real database that the fixture opens with one session in it. A typical test makes a running
 * block, appends bytes, then compares the row's counters, the stored pieces and what read_output
 * puts together. The expected numbers follow from pieces of at most 65,536 bytes: they fill a head
 * first, and later ones go to a tail whose slots are reused. Other tests cover the audit entries
 * and the search index. Many expectations query the tables directly, so they depend on the table
 * layout too.
 */
#include "core/store/blocks.h"

#include "core/store/sessions.h"
#include "core/tests/store/store_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace quorvane::store::blocks {
namespace {

constexpr std::uint64_t mib = 1'048'576;

// The values repeat after 251 bytes, and 65,536 leaves a remainder of 25 when divided by that, so
// neighbouring full pieces start on different bytes. A piece that is swapped, doubled or lost
// therefore shows up in a comparison. The salt shifts the sequence, which tells separate appends
// apart.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t salt = 0)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 31 + salt) % 251);
    return bytes;
}

class BlocksStore : public testing::Test {
protected:
    // Blocks belong to a session, so "s1" has to exist before a test can insert one.
    void SetUp() override { ASSERT_TRUE(sessions::start_session(c, "s1", "/bin/bash", "/tmp", true)); }

    // A session takes a seq once, so a test that makes two blocks must pass different numbers.
    std::string new_block(std::int64_t seq = 1, std::string command = "ls")
    {
        auto block = insert_running(c, { "s1", seq, std::move(command), "shell", "/tmp", "main" });
        // EXPECT is used because the ASSERT macros return without a value and would not compile
        // here. After a failure the empty id lets the test run on and report.
        EXPECT_TRUE(block) << block.error().display();
        return block ? block->id : "";
    }
    // Gives five numbers in one string: bytes received, bytes kept in the head, head pieces, tail
    // pieces ever written, and slots in the tail. In "600000,524288,8,2,8" two tail pieces have
    // been written and eight slots are available.
    std::string counters(const std::string& id)
    {
        return db.text("SELECT output_bytes || ',' || head_bytes || ',' || head_chunks || ',' || tail_chunks || ',' || "
                       "tail_slots FROM blocks WHERE id = '"
            + id + "'");
    }

    testing_support::AppDatabase db;
    // Refers into db, so it must stay declared after it.
    sqlite::Connection& c = db.connection;
};

TEST_F(BlocksStore, InsertAuditsWithoutCommandText)
{
    // The two bytes c3 a9 are one character, so this command has 11 bytes but 10 characters. The
    // audit entry below expects 10, which pins the length to characters, and it carries the length
    // in place of the text.
    auto block = insert_running(c, { "s1", 1, "echo h\xc3\xa9llo", "shell", "/tmp", std::nullopt });
    ASSERT_TRUE(block);
    EXPECT_EQ(block->state, BlockState::running);
    EXPECT_EQ(block->actor_type, "user");
    EXPECT_EQ(block->status, "active");
    EXPECT_EQ(block->started_at, block->updated_at);
    EXPECT_EQ(db.text("SELECT details_json FROM audit_events WHERE action = 'command.run'"),
        R"({"commandLength":10,"cwd":"/tmp","seq":1,"source":"shell"})");
    EXPECT_EQ(db.text("SELECT target_type || ':' || target_id || ':' || session_id FROM audit_events WHERE action = "
                      "'command.run'"),
        "block:" + block->id + ":s1");

    // A session of blanks counts as no session, and seq starts at 1, so 0 is refused as well.
    EXPECT_EQ(insert_running(c, { " ", 1, "", "unknown", "", std::nullopt }).error(),
        CoreError::invalid_input("a Block needs a session and a seq >= 1"));
    EXPECT_EQ(
        insert_running(c, { "s1", 0, "", "unknown", "", std::nullopt }).error().kind, CoreErrorKind::invalid_input);
    // A duplicate seq is refused by the table and leaves no audit entry behind.
    EXPECT_FALSE(insert_running(c, { "s1", 1, "again", "shell", "/", std::nullopt }));
    EXPECT_EQ(db.count("SELECT count(*) FROM audit_events WHERE action = 'command.run'"), 1);
}

TEST_F(BlocksStore, SerializeHasEighteenKeysWithNulls)
{
    const std::string id = new_block();
    const auto block = get(c, id, Deleted::exclude);
    // The result wraps an optional: the first test rules out a database error, the second a
    // missing row.
    ASSERT_TRUE(block && *block);
    const auto json = (*block)->serialize();
    // Fields without a value stay in the JSON as null instead of being dropped, so the key count
    // is the same for a running block.
    EXPECT_EQ(json.size(), 18u);
    EXPECT_TRUE(json["finishedAt"].is_null());
    EXPECT_TRUE(json["exitCode"].is_null());
    EXPECT_TRUE(json["label"].is_null());
    EXPECT_EQ(json["gitBranch"], "main");
    EXPECT_EQ(json["state"], "running");
    EXPECT_EQ(json["interactive"], false);
    const auto event = BlockEvent::started(1, **block).to_json();
    EXPECT_EQ(event["kind"], "started");
    EXPECT_EQ(event["seq"], 1);
    EXPECT_EQ(event["block"], json);
    EXPECT_EQ(BlockEvent::cwd("/x").to_json().dump(), R"({"kind":"cwd","path":"/x"})");
}

TEST_F(BlocksStore, AppendSplitsHeadAndTail)
{
    const std::string id = new_block();
    const auto bytes = pattern(600'000);
    // With a cap of 1 MiB the head takes 524,288 bytes, which is 8 full pieces. The other 75,712
    // bytes go to the tail as one piece of 65,536 and one of 10,176. Nothing has been overwritten
    // yet, so head and tail together give back the input.
    ASSERT_TRUE(append_output(c, id, bytes, mib));
    EXPECT_EQ(counters(id), "600000,524288,8,2,8");
    EXPECT_EQ(db.count("SELECT count(*) FROM block_output WHERE block_id = '" + id + "' AND part = 'head'"), 8);
    EXPECT_EQ(db.count("SELECT length(bytes) FROM block_output WHERE part = 'tail' AND seq = 0"), 65'536);
    EXPECT_EQ(db.count("SELECT length(bytes) FROM block_output WHERE part = 'tail' AND seq = 1"), 10'176);
    const auto output = read_output(c, id);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->omitted_bytes, 0);
    std::vector<std::uint8_t> all = output->head;
    all.insert(all.end(), output->tail.begin(), output->tail.end());
    EXPECT_EQ(all, bytes);
}

TEST_F(BlocksStore, PieceStraddlingHeadBoundaryIsSplit)
{
    const std::string id = new_block();
    // 500,000 bytes make 7 full head pieces and one of 41,248, which leaves room for 24,288. The
    // next append fills that room with a ninth head piece and puts its other 41,248 bytes in the
    // tail. The short eighth piece is not topped up.
    ASSERT_TRUE(append_output(c, id, pattern(500'000), mib));
    ASSERT_TRUE(append_output(c, id, pattern(65'536, 7), mib));
    EXPECT_EQ(counters(id), "565536,524288,9,1,8");
    EXPECT_EQ(db.count("SELECT length(bytes) FROM block_output WHERE part = 'head' AND seq = 8"), 24'288);
    EXPECT_EQ(db.count("SELECT length(bytes) FROM block_output WHERE part = 'tail' AND seq = 0"), 41'248);
}

TEST_F(BlocksStore, OutputInPartsIsStoredAsIfJoined)
{
    // Parts that end inside pieces, an empty one, and a piece across the head's end: the rows
    // and counters are those of the joined bytes written at once.
    const auto bytes = pattern(700'001, 3);
    // The repeated 65,535 makes the empty part, the part from 200,000 to 524,300 crosses the
    // head's end at 524,288, and 589,824 is exactly 9 pieces.
    const std::size_t cuts[] = { 0, 1, 65'535, 65'535, 200'000, 524'300, 589'824, 700'001 };
    std::vector<std::span<const std::uint8_t>> parts;
    for (std::size_t k = 1; k < std::size(cuts); ++k)
        parts.push_back(std::span(bytes).subspan(cuts[k - 1], cuts[k] - cuts[k - 1]));
    const std::string joined = new_block(1);
    const std::string split = new_block(2);
    ASSERT_TRUE(append_output(c, joined, bytes, mib));
    ASSERT_TRUE(append_output_parts(c, split, parts, mib));
    EXPECT_EQ(counters(split), counters(joined));
    // The inner query sorts the rows before group_concat joins them, so both strings list the
    // pieces in the same order. Hex makes the bytes comparable as text.
    const std::string rows = "SELECT group_concat(part || seq || ':' || hex(bytes), ',') FROM (SELECT * FROM "
                             "block_output WHERE block_id = '{}' ORDER BY part, seq)";
    // The format string is a variable, so fmt cannot check it while compiling and needs runtime()
    // around it.
    const auto rows_of = [&](const std::string& id) { return db.text(fmt::format(fmt::runtime(rows), id)); };
    EXPECT_EQ(rows_of(split), rows_of(joined));
    EXPECT_EQ(read_output(c, split), read_output(c, joined));
}

TEST_F(BlocksStore, TailRingWrapsOldestFirst)
{
    const std::string id = new_block();
    // Fills the head exactly, so all later pieces go to the tail.
    ASSERT_TRUE(append_output(c, id, pattern(524'288), mib));
    std::vector<std::vector<std::uint8_t>> pieces;
    for (int n = 1; n <= 10; ++n) {
        // Each piece has its own length and salt, from 1,001 to 1,010 bytes, so the test can tell
        // which ones survive and in what order.
        pieces.push_back(pattern(1000 + static_cast<std::size_t>(n), static_cast<std::uint8_t>(n)));
        ASSERT_TRUE(append_output(c, id, pieces.back(), mib));
    }
    // Counts all pieces ever written to the tail, not the eight that it still holds.
    EXPECT_EQ(db.count("SELECT tail_chunks FROM blocks WHERE id = '" + id + "'"), 10);
    const auto output = read_output(c, id);
    ASSERT_TRUE(output);
    std::vector<std::uint8_t> expected;
    // Ten pieces in eight slots overwrite the first two, so reading starts at the third. A short
    // piece takes up a whole slot, which is why only 2,003 bytes push older output out.
    for (int n = 3; n <= 10; ++n)
        expected.insert(expected.end(), pieces[n - 1].begin(), pieces[n - 1].end());
    EXPECT_EQ(output->tail, expected);
    EXPECT_EQ(output->omitted_bytes, 1001 + 1002);
}

TEST_F(BlocksStore, LongOutputKeepsTheLogCheckpointed)
{
    // 16 MiB in the pieces a streaming command writes: each commit lets the log be folded into
    // the file as it passes its checkpoint size, so it never holds the whole block's output.
    const std::string id = new_block();
    const auto piece = pattern(65'536);
    for (int n = 0; n < 256; ++n)
        ASSERT_TRUE(append_output(c, id, piece, 64 * mib));
    const auto log = db.folder().path() / "quorvane.db-wal";
    // Measured while the connection is open, because SQLite removes the log when the last
    // connection closes cleanly.
    EXPECT_LT(std::filesystem::file_size(log), 8 * mib);
    // Under the 64 MiB cap all 256 pieces fit in the head, and the slot count stays 0 as long as
    // no tail piece is written.
    EXPECT_EQ(counters(id), "16777216,16777216,256,0,0");
}

TEST_F(BlocksStore, SmallCapAndEmptyAppend)
{
    const std::string id = new_block();
    const std::string before = db.text("SELECT updated_at FROM blocks WHERE id = '" + id + "'");
    // A fixed marker shows whether the empty append touches the row. Two real timestamps could be
    // equal by chance.
    db.exec("UPDATE blocks SET updated_at = 'marker' WHERE id = '" + id + "'");
    ASSERT_TRUE(append_output(c, id, {}, 1));
    EXPECT_EQ(db.text("SELECT updated_at FROM blocks WHERE id = '" + id + "'"), "marker");
    EXPECT_FALSE(before.empty());

    const auto bytes = pattern(200'000);
    // Even a cap of 1,000 bytes keeps one full piece in the head and one slot in the tail. The
    // other 134,464 bytes are written as pieces of 65,536, 65,536 and 3,392 into that single slot,
    // so only the last one, from offset 196,608, is left.
    ASSERT_TRUE(append_output(c, id, bytes, 1000));
    EXPECT_EQ(counters(id), "200000,65536,1,3,1");
    const auto output = read_output(c, id);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->head.size(), 65'536u);
    EXPECT_EQ(output->tail, std::vector<std::uint8_t>(bytes.begin() + 196'608, bytes.end()));
    EXPECT_EQ(output->omitted_bytes, 200'000 - 65'536 - 3'392);
}

TEST_F(BlocksStore, MissingBlock)
{
    EXPECT_EQ(append_output(c, "nope", pattern(10), mib).error(), CoreError::not_found("block nope"));
    EXPECT_EQ(read_output(c, "nope").error(), CoreError::not_found("block nope"));
    // Unlike the append and read calls, get treats an unknown id as a success with an empty
    // optional.
    const auto got = get(c, "nope", Deleted::include);
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
}

TEST_F(BlocksStore, Labels)
{
    const std::string id = new_block();
    const std::string eighty(80 * 2, 'x');
    std::string letters;
    // 80 characters in 160 bytes: accepting them shows that the limit counts characters, not
    // bytes.
    for (int i = 0; i < 80; ++i)
        letters += "\xc3\xa9";
    EXPECT_EQ(set_label(c, id, letters, audit::Actor::user()), letters);
    EXPECT_EQ(set_label(c, id, letters + "a", audit::Actor::user()).error(),
        CoreError::invalid_input("block label is longer than 80 characters"));
    EXPECT_EQ(set_label(c, id, "a\tb", audit::Actor::user()).error(),
        CoreError::invalid_input("block label contains control characters"));
    // The ends are trimmed before the check for control characters, so these tabs pass while the
    // one inside "a\tb" does not. A label that is blank after trimming clears the stored one.
    EXPECT_EQ(set_label(c, id, "\tok\t", audit::Actor::user()), "ok");
    EXPECT_EQ(set_label(c, id, "   ", audit::Actor::user()), std::nullopt);
    EXPECT_EQ(db.text("SELECT details_json FROM audit_events WHERE action = 'block.label' ORDER BY seq DESC"),
        R"({"chars":0,"cleared":true})");
    // The three accepted calls are audited, the clearing one included. The two refused ones leave
    // no entry.
    EXPECT_EQ(db.count("SELECT count(*) FROM audit_events WHERE action = 'block.label'"), 3);
    EXPECT_TRUE(db.count("SELECT label IS NULL FROM blocks WHERE id = '" + id + "'"));

    db.exec("UPDATE blocks SET status = 'deleted' WHERE id = '" + id + "'");
    EXPECT_EQ(set_label(c, id, "x", audit::Actor::user()).error(), CoreError::not_found("block " + id));
    EXPECT_FALSE(*get(c, id, Deleted::exclude));
    EXPECT_TRUE(*get(c, id, Deleted::include));
}

TEST_F(BlocksStore, CloseInterruptAndBadState)
{
    const std::string first = new_block(1, "make");
    const std::string second = new_block(2, "sleep 9");
    EXPECT_EQ(close_running(c, first, 2, BlockState::finished, true, "build failed"), true);
    // A block closes once: the second call changes nothing and returns false, so the exit code
    // read below is still 2.
    EXPECT_EQ(close_running(c, first, 0, BlockState::finished, false, "again"), false);
    // Only the closed block is in the search index; the running one is not. The index row shares
    // its rowid with the block's row, which is how a match leads back to the block.
    EXPECT_EQ(db.count("SELECT count(*) FROM blocks_fts"), 1);
    EXPECT_EQ(db.count("SELECT rowid FROM blocks_fts WHERE blocks_fts MATCH 'failed'"),
        db.count("SELECT rowid FROM blocks WHERE id = '" + first + "'"));
    EXPECT_EQ(db.count("SELECT count(*) FROM blocks_fts WHERE blocks_fts MATCH 'command:make'"), 1);
    const auto closed = get(c, first, Deleted::include);
    ASSERT_TRUE(closed && *closed);
    EXPECT_EQ((*closed)->exit_code, 2);
    EXPECT_TRUE((*closed)->interactive);
    EXPECT_TRUE((*closed)->finished_at);

    // Returns how many blocks it changed. Only the second is still running, so a repeat finds
    // none.
    EXPECT_EQ(interrupt_running(c), 1);
    EXPECT_EQ(interrupt_running(c), 0);
    EXPECT_EQ(db.text("SELECT state FROM blocks WHERE id = '" + second + "'"), "interrupted");

    // Lets the update store a state that the table would otherwise refuse, to show that get
    // reports an unknown state as a database error.
    db.exec("PRAGMA ignore_check_constraints = ON");
    db.exec("UPDATE blocks SET state = 'odd' WHERE id = '" + second + "'");
    const auto bad = get(c, second, Deleted::include);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind, CoreErrorKind::database);
    EXPECT_EQ(bad.error().text, "bad state");
}

} // namespace
} // namespace quorvane::store::blocks
