#include "core/settings_window/PictureListRows.h"

#include "core/services/ShowMessage.h"
#include "core/settings/Session.h"

PictureListRows::PictureListRows(const Session& session) {
    rows_.reserve(session.wallpapers.size());
    for (const std::string& path : session.wallpapers) rows_.push_back(Row{path, session.bans.contains(path)});
}

std::string PictureListRows::banText(const Ports& ports, std::size_t row) const {
    return banned(row) ? TextOf(ports, UiText::BannedMark) : std::string();
}

PictureListRows::Lift PictureListRows::liftBan(std::size_t row, Session& session, const Ports& ports) {
    Row& r = rows_.at(row);
    // The file may have been changed by hand, or by a ban of the tray, since
    // the page was filled: what counts is the ban list as it is.
    if (!session.bans.contains(r.path)) {
        r.banned = false;
        return Lift::NotBanned;
    }
    if (!session.liftBan(r.path, *ports.fileSystem)) {
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, UiText::BanNotLifted, {session.banFilePath(), win});
        return Lift::NotWritten;
    }
    r.banned = false;
    return Lift::Lifted;
}

int PictureListRows::indexInList(std::size_t row, const Session& session) const {
    const std::string& wanted = path(row);
    const std::vector<std::string>& list = session.wallpapers;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == wanted) return static_cast<int>(i);
    return -1;
}
