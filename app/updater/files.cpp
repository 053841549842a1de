#include "app/updater/files.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

namespace quorvane::updater {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

// An optional string member: absent or null is none; any other type makes the record invalid.
bool optional_string(const nlohmann::json& object, const char* key, std::optional<std::string>& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

std::optional<Pending> read_pending(const fs::path& data_dir)
{
    auto text = read_text(data_dir / pending_file);
    if (!text)
        return std::nullopt;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    Pending p;
    auto from = doc.find("from");
    auto to = doc.find("to");
    auto launches = doc.find("launches");
    if (from == doc.end() || !from->is_string() || to == doc.end() || !to->is_string() ||
        launches == doc.end() || !launches->is_number_integer())
        return std::nullopt;
    if (launches->is_number_unsigned()) {
        auto n = launches->get<std::uint64_t>();
        if (n > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        p.launches = static_cast<std::uint32_t>(n);
    } else {
        return std::nullopt; // negative
    }
    p.from = from->get<std::string>();
    p.to = to->get<std::string>();
    std::optional<std::string> backup;
    if (!optional_string(doc, "backup", backup) || !optional_string(doc, "notes", p.notes))
        return std::nullopt;
    if (backup)
        p.backup = fs::path(*backup);
    return p;
}

Result<void> write_pending(const fs::path& data_dir, const Pending& pending)
{
    nlohmann::ordered_json doc;
    doc["from"] = pending.from;
    doc["to"] = pending.to;
    doc["backup"] = pending.backup ? nlohmann::ordered_json(pending.backup->string())
                                   : nlohmann::ordered_json(nullptr);
    doc["launches"] = pending.launches;
    doc["notes"] = pending.notes ? nlohmann::ordered_json(*pending.notes)
                                 : nlohmann::ordered_json(nullptr);
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(CoreError::json(e.what()));
    }
    const auto path = data_dir / pending_file;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return std::unexpected(CoreError::io("cannot write " + path.string()));
    out << text;
    out.close();
    if (!out)
        return std::unexpected(CoreError::io("cannot write " + path.string()));
    return {};
}

std::optional<std::string> read_skip(const fs::path& data_dir)
{
    auto text = read_text(data_dir / skip_file);
    if (!text)
        return std::nullopt;
    constexpr std::string_view blanks = " \t\r\n\v\f";
    auto first = text->find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::nullopt;
    auto last = text->find_last_not_of(blanks);
    return text->substr(first, last - first + 1);
}

std::optional<fs::path> bundle_path(const fs::path& executable)
{
    fs::path folder = executable.parent_path();
    if (folder.empty() || folder.filename() != "bin")
        return std::nullopt;
    fs::path bundle = folder.parent_path();
    if (bundle.empty() || bundle == folder)
        return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(bundle / install_marker, ec))
        return std::nullopt;
    return bundle;
}

Result<void> copy_bundle(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) {
        fs::remove_all(target, ec);
        if (ec)
            return std::unexpected(CoreError::io(ec.message()));
    }
    fs::copy(source, target,
        fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec)
        return std::unexpected(CoreError::io(ec.message()));
    return {};
}

} // namespace quorvane::updater
