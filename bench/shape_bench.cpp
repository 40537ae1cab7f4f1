// Times one change with a picture for each monitor on a long list, with the
// pictures chosen to suit the monitors' orientation: first with no header
// read yet (cold), then with every header remembered (warm), and without the
// choosing for comparison. The list holds only wide pictures, so the portrait
// monitor looks at every entry before it takes the next one as it is: the
// most headers one change can read.
//
//   corvella-shape-bench FOLDER COUNT PICTURE
//
// FOLDER is made and filled with COUNT hard links to PICTURE (a wide JPEG);
// the bitmap is written inside it. The desktop is faked: the change composes
// and writes, but installs nothing.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/ports/Desktop.h"
#include "core/ports/Monitors.h"
#include "core/ports/SystemPorts.h"
#include "core/render/WallpaperChange.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"

namespace {

class TwoMonitors : public Monitors {
public:
    std::vector<ScreenRect> list() override { return {{0, 0, 1920, 1080}, {1920, 0, 1080, 1920}}; }
};

double timedMove(WallpaperChange& change) {
    const auto t0 = std::chrono::steady_clock::now();
    change.move(OrderMove::Next, false);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: corvella-shape-bench FOLDER COUNT PICTURE\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const int count = std::atoi(argv[2]);
    UseSystemCodePage();
    UsePlatformImaging();
    mkdir(folder.c_str(), 0755);

    AppSettings settings;
    Session session;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%05d.jpg", i);
        const std::string path = folder + name;
        if (access(path.c_str(), F_OK) != 0 && link(argv[3], path.c_str()) != 0) {
            std::perror(path.c_str());
            return 1;
        }
        session.wallpapers.push_back(path);
    }
    TwoMonitors monitors;
    Ports ports = SystemPorts();
    ports.monitors = &monitors;
    settings.wallpaperFolder = folder;
    settings.displayStyle = DisplayStyle::Fit;
    settings.keepAspectRatio = true;
    settings.monitorMode = MonitorMode::EachMonitor;
    session.startOrder(OrderKind::Ascending, -1);
    WallpaperChange change(settings, session, ports);

    const double plain = timedMove(change);
    settings.matchOrientation = true;
    const double cold = timedMove(change);
    const std::size_t read = change.shapes().headersRead();
    const double warm = timedMove(change);
    std::printf("%d pictures: change without choosing %.1f ms; choosing, cold %.1f ms (%zu headers read), "
                "warm %.1f ms (%zu more)\n",
                count, plain, cold, read, warm, change.shapes().headersRead() - read);
    return 0;
}
