// The per-user XDG base folders (data and config) the program writes into.
#pragma once

#include <QString>

namespace zentri {

// $XDG_DATA_HOME when it holds an absolute path, else $HOME/.local/share when HOME holds an
// absolute path; empty when neither does, so nothing is ever written at the file system's root
// or relative to the current folder.
QString XdgDataHome();

// $XDG_CONFIG_HOME when it holds an absolute path, else $HOME/.config by the same rule as the
// data folder; empty when there is none.
QString XdgConfigHome();

} // namespace zentri
