// One running program per folder. The first start in a folder holds a lock on a file of the
// user's runtime folder named after the folder, and listens on a local socket named the same way;
// a later start finds the lock taken and asks the holder, through the socket, to come forward.
// The kernel lets go of the lock when its holder ends, however it ends, so a program that was
// killed blocks no later start; the lock also settles two starts at the same moment.
// The holder locks the folder itself too: where there is no runtime folder of the user's own,
// that lock alone keeps a second start out (which then cannot ask the first to come forward).
#pragma once

#include <QObject>
#include <QString>

#include "platform/base/wintypes.h"

class QLocalServer;

class FolderClaim : public QObject {
public:
    FolderClaim();
    ~FolderClaim() override;

    // True when this process now holds `folder` (a native path): each later start there then
    // posts `message` with `wParam` to `window`. False when another process holds it (that one
    // has been asked to come forward where it can be), or when the folder can be held neither
    // way: a Tumo never runs without its claim.
    bool Claim(const QString& folder, HWND window, UINT message, WPARAM wParam);
    // The window later starts are sent to; none when the claim failed.
    HWND Window() const { return m_window; }

private:
    // Holds the folder through its runtime lock file and socket; false when another holds it.
    bool ClaimByRuntimeFolder(const QString& runtime, const QString& folder);
    void Listen(const QString& socketPath);
    void Release();
    void OnConnection();

    QLocalServer* m_server = nullptr;
    int m_lockFd = -1;
    int m_folderFd = -1;
    int m_nConnections = 0;  // connections open now
    HWND m_window = nullptr;
    UINT m_message = 0;
    WPARAM m_wParam = 0;
};
