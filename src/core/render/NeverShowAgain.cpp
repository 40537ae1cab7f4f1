#include "core/render/NeverShowAgain.h"

#include <string>

#include "core/ports/FileSystem.h"
#include "core/render/WallpaperChange.h"
#include "core/services/ShowMessage.h"
#include "core/settings/Session.h"

BanOutcome NeverShowAgain(WallpaperChange& change, Session& session, const Ports& ports, std::size_t picture) {
    if (picture >= session.shownPictures.size() || session.shownPictures[picture].empty()) return BanOutcome::NothingShown;
    // A copy: the change replaces what is shown.
    const std::string path = session.shownPictures[picture];
    if (!session.ban(path, *ports.fileSystem)) {
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, UiText::BanNotWritten, {session.banFilePath(), win});
        return BanOutcome::NotWritten;
    }
    // Nothing to move on to without a list (the picture was a named file).
    if (!session.order || session.wallpapers.empty()) return BanOutcome::NothingLeftToShow;
    // Said once, at the ban that leaves nothing; the changes that follow stay
    // quiet.
    if (session.order->allBanned()) {
        ShowMessage(ports, UiText::EveryPictureBanned, {session.banFilePath()});
        return BanOutcome::NothingLeftToShow;
    }
    change.move(OrderMove::Next, false);
    return BanOutcome::Banned;
}
