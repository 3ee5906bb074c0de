/*
 * Turns commands into names and into calls on a GameCommands target. Both switches are expanded
 * from the same three command lists as the enum, so a command added to a list gets its name and
 * its call together.
 */
#include "game/core/app/CommandTable.h"

const char* CommandName(Command command) {
  switch (command) {
    case Command::kNone:
      return "none";
#define THORNWALL_COMMAND_NAME(name) \
  case Command::name:                \
    return #name;
      THORNWALL_PLAIN_COMMANDS(THORNWALL_COMMAND_NAME)
      THORNWALL_INDEXED_COMMANDS(THORNWALL_COMMAND_NAME)
      THORNWALL_STEP_COMMANDS(THORNWALL_COMMAND_NAME)
#undef THORNWALL_COMMAND_NAME
  }
  return "none";
}

bool RunCommand(const CommandRow& row, int32_t id, GameCommands& target) {
  switch (row.command) {
    case Command::kNone:
      return false;
#define THORNWALL_RUN_PLAIN(name) \
  case Command::name:             \
    target.name();                \
    return true;
// The handler gets a zero-based index: id 45 in the row with base 40 passes 5, and id 188 with
// base 186 passes 2.
#define THORNWALL_RUN_INDEXED(name) \
  case Command::name:               \
    target.name(id - row.indexBase); \
    return true;
#define THORNWALL_RUN_STEP(name) \
  case Command::name:            \
    target.name(row.step);       \
    return true;
      THORNWALL_PLAIN_COMMANDS(THORNWALL_RUN_PLAIN)
      THORNWALL_INDEXED_COMMANDS(THORNWALL_RUN_INDEXED)
      THORNWALL_STEP_COMMANDS(THORNWALL_RUN_STEP)
#undef THORNWALL_RUN_PLAIN
#undef THORNWALL_RUN_INDEXED
#undef THORNWALL_RUN_STEP
  }
  return false;
}
