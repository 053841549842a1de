/*
 * Fills CliContext using the non-throwing current_path, so a deleted working folder raises no
 * exception.
 */
#include "memory/cli/context.h"

#include "memory/db.h"
#include "memory/env.h"

namespace quorvane::cli {

CliContext CliContext::detect()
{
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return CliContext { env::home_dir(), ec ? std::filesystem::path("/") : cwd, db::memory_db_path() };
}

} // namespace quorvane::cli
