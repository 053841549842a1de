#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/fold/git.h"
#include "memory/identity.h"

#include <string_view>

namespace quorvane::fold::bring_in {

// Merges a done fold's integration branch into the user's own checkout of its repository, which
// must be on the fold's base branch with no tracked changes. A conflict is aborted (the checkout
// stays as it was) and recorded as "fold.bring-in.conflict"; a merge records when and at which
// head the work came in ("fold.bring-in"). May be repeated.
MemoryResult<git::MergeOutcome> bring_in(
    store::sqlite::Connection& conn, const Identity& identity, std::string_view fold_key);

} // namespace quorvane::fold::bring_in
