#include "ScratchMounts.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace results {

namespace {

bool g_private = false;

bool WriteTo(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

bool MapToRoot(uid_t uid, gid_t gid)
{
    return WriteTo("/proc/self/setgroups", "deny")
        && WriteTo("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
        && WriteTo("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
}

} // namespace

bool EnterPrivateMounts()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    bool entered = uid == 0 && ::unshare(CLONE_NEWNS) == 0;
    if (!entered && uid != 0)
        entered = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && MapToRoot(uid, gid);
    // Nothing mounted here reaches the machine's own namespace.
    g_private = entered && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!g_private)
        std::perror("private mount namespace");
    return g_private;
}

bool HavePrivateMounts()
{
    return g_private;
}

bool MountTmpfs(const QString& path, int kib)
{
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
    return g_private
        && ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
               options.constData())
        == 0;
}

bool RemountReadOnly(const QString& path)
{
    return g_private
        && ::mount(nullptr, QFile::encodeName(path).constData(), nullptr,
               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
        == 0;
}

void Unmount(const QString& path)
{
    if (g_private)
        ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}

} // namespace results
