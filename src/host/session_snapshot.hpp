// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "pc/core/machine_snapshot.hpp"

namespace pcscreen::host {

class Session;
class ReferenceHost;
class BlockArena;
class HandleMemory;
class Client;

// A whole session's state (the machine, the reference host's blocks, handles, counters and
// errors, the driver's variables and the client's record of its last call), taken once and put
// back as often as wanted: a fresh PC with the driver loaded, in the time of a copy of its
// memory. A restored session behaves exactly as the session did when the snapshot was taken,
// call for call and trace for trace.
//
// Like the machine snapshot, it goes back only into the session it was taken from, and the
// classes whose members it copies name it a friend (the lists are in session_snapshot.cpp).
class SessionSnapshot {
 public:
  explicit SessionSnapshot(Session& session);
  ~SessionSnapshot();
  SessionSnapshot(SessionSnapshot&&) noexcept;
  SessionSnapshot& operator=(SessionSnapshot&&) noexcept;

  // Throws std::logic_error for a session other than the one it was taken from.
  void restore(Session& session) const;

 private:
  struct State;

  static auto host_members(ReferenceHost& host);
  static auto arena_members(BlockArena& arena);
  static auto handle_members(HandleMemory& handles);
  static auto client_members(Client& client);
  static State save(Session& session);

  const Session* source_;
  pc::MachineSnapshot machine_;
  std::unique_ptr<State> state_;
};

}  // namespace pcscreen::host
