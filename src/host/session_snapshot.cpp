// SPDX-License-Identifier: MIT
#include "host/session_snapshot.hpp"

#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "host/session.hpp"
#include "pc/core/member_copy.hpp"

namespace pcscreen::host {

using pc::Copy;
using pc::copy_of;

// The tuple holds references, so this one list serves both directions: save() copies out of it and
// restore() assigns through it. A member missing here keeps its current value across a restore.
auto SessionSnapshot::host_members(ReferenceHost& h) {
  return std::tie(h.errors_, h.call_scratch_, h.program_data_, h.calls_, h.last_dirty_,
                  h.failing_alloc_calls_, h.failing_handle_alloc_from_, h.fail_next_lock_);
}

auto SessionSnapshot::arena_members(BlockArena& a) {
  return std::tie(a.blocks_, a.freed_);
}

auto SessionSnapshot::handle_members(HandleMemory& h) {
  return std::tie(h.slots_, h.locked_);
}

auto SessionSnapshot::client_members(Client& c) {
  return std::tie(c.status_, c.last_frame_, c.out_, c.out_placed_, c.version_);
}

// The decltype operands are never evaluated; they only turn each member list into its tuple type,
// which needs the auto functions defined above this point.
struct SessionSnapshot::State {
  Copy<decltype(host_members(std::declval<ReferenceHost&>()))> host;
  Copy<decltype(arena_members(std::declval<BlockArena&>()))> arena;
  Copy<decltype(handle_members(std::declval<HandleMemory&>()))> handles;
  Copy<decltype(client_members(std::declval<Client&>()))> client;
  driver::DriverVariables driver;
};

SessionSnapshot::State SessionSnapshot::save(Session& s) {
  return State{
      .host = host_members(s.host()),
      .arena = arena_members(s.host().arena_),
      .handles = handle_members(s.host().handles_),
      .client = client_members(s.client()),
      .driver = s.driver().state(),
  };
}

SessionSnapshot::SessionSnapshot(Session& session)
    : source_(&session),
      machine_(session.machine()),
      state_(std::make_unique<State>(save(session))) {}

// Defaulted here, where State is complete, because unique_ptr must be able to delete it.
SessionSnapshot::~SessionSnapshot() = default;
SessionSnapshot::SessionSnapshot(SessionSnapshot&&) noexcept = default;
SessionSnapshot& SessionSnapshot::operator=(SessionSnapshot&&) noexcept = default;

void SessionSnapshot::restore(Session& s) const {
  // Compares addresses before anything is written, so a refused session is left unchanged.
  if (&s != source_) {
    throw std::logic_error("a session snapshot goes back only into the session it was taken from");
  }
  machine_.restore(s.machine());
  // Assigning to the temporary tuple writes through its references into the live members; state_
  // is only read, so the snapshot can be restored again.
  host_members(s.host()) = state_->host;
  arena_members(s.host().arena_) = state_->arena;
  handle_members(s.host().handles_) = state_->handles;
  client_members(s.client()) = state_->client;
  // The cast limits the assignment to the DriverVariables part of the driver's state.
  static_cast<driver::DriverVariables&>(s.driver().state()) = state_->driver;
}

}  // namespace pcscreen::host
