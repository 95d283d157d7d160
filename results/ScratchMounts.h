#pragma once

// For tests: folders that are really full or really read-only. The superuser writes into any
// folder whatever its mode, so such folders are mounts, made in a mount namespace of the test's
// own so that nothing of the machine's is touched.

#include <QString>

namespace results {

// Enters a private mount namespace (as a user namespace's root when not the superuser). To be
// called first thing in main, while the process has one thread. False when the system refuses.
bool EnterPrivateMounts();
bool HavePrivateMounts();

// A tmpfs of `kib` KiB at `path`, an existing folder.
bool MountTmpfs(const QString& path, int kib);
// Makes the mount at `path` read-only, its contents kept.
bool RemountReadOnly(const QString& path);
void Unmount(const QString& path);

} // namespace results
