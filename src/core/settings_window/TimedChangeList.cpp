#include "core/settings_window/TimedChangeList.h"

#include <algorithm>

#include "core/services/ShowMessage.h"
#include "core/util/RemoveIndices.h"

std::string TimedChangeTimeText(const Ports& ports, const TimedChange& entry) {
    if (entry.hour == -1) return TextOf(ports, UiText::EveryHourAt, {std::to_string(entry.minute)});
    // The minute also in two digits, for languages that write 7:05.
    const std::string twoDigits = (entry.minute < 10 ? "0" : "") + std::to_string(entry.minute);
    return TextOf(ports, UiText::EveryDayAt, {std::to_string(entry.hour), std::to_string(entry.minute), twoDigits});
}

std::string TimedChangeTargetText(const Ports& ports, const TimedChange& entry) {
    if (entry.autoChange) return TextOf(ports, UiText::AutomaticChange);
    return TextOf(ports, UiText::ChangeToFile, {entry.path});
}

std::string TimedChangeSortKey(const TimedChange& entry) {
    // 毎時, 毎日, 時 and 分に変更 in code page 932. The pieces are joined
    // rather than written as one literal, so that no digit after them is
    // taken into a hexadecimal escape. The key is never shown: it holds only
    // these double-byte characters and ASCII digits, so the order of its
    // bytes is the order a Japanese system's list gives them (UTF-8 would
    // put 日 before 時, and every-day rows above every-hour ones).
    static const std::string everyHour = "\x96\x88\x8e\x9e", everyDay = "\x96\x88\x93\xfa", hourMark = "\x8e\x9e",
                             minuteEnd = "\x95\xaa\x82\xc9\x95\xcf\x8d\x58";
    if (entry.hour == -1) return everyHour + std::to_string(entry.minute) + minuteEnd;
    return everyDay + std::to_string(entry.hour) + hourMark + std::to_string(entry.minute) + minuteEnd;
}

TimedChangeListModel::TimedChangeListModel(const std::vector<TimedChange>& stored) {
    for (const TimedChange& entry : stored) add(entry);
}

std::size_t TimedChangeListModel::add(const TimedChange& entry) {
    const std::string key = TimedChangeSortKey(entry);
    const auto place = std::upper_bound(entries_.begin(), entries_.end(), key, [](const std::string& k, const TimedChange& e) {
        return k.compare(TimedChangeSortKey(e)) < 0;
    });
    return static_cast<std::size_t>(entries_.insert(place, entry) - entries_.begin());
}

std::size_t TimedChangeListModel::removeAt(std::vector<std::size_t> rows) {
    return RemoveIndices(entries_, std::move(rows));
}
