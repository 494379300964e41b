// A host around any host that answers the game's input polls from a recording and hands it back the
// recorded fate of each printed page and byte, so the game runs again as it ran: nothing is printed
// and no file is written. Paced (in a window), it keeps to the recorded times and shows the game
// through the host inside; Esc or closing the window ends the replay early. Unpaced (headless), it
// runs at once. Given a directory for its shots, it takes each screenshot the recorded run's script
// took, at the same poll, into that directory under the file's own name.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>

#include "host/host_wrapper.h"
#include "host/replay/recording.h"

class ReplayHost : public HostWrapper {
  public:
    ReplayHost(std::unique_ptr<Host> inner, Recording recording, bool paced, std::string shots_dir = {});

    HostInput poll(const MachineView& machine) override;
    PrintDelivery page_printed(int port, const PrinterPage& page) override;
    PrintDelivery port_byte(int port, uint8_t byte) override;

  private:
    PrintDelivery next_delivery();
    // The player asked to stop watching (paced only).
    bool stop_asked(const MachineView& machine);
    void take_shots(const MachineView& machine);

    Recording recording_;
    bool paced_;
    uint64_t polls_ = 0;
    size_t next_poll_ = 0;
    size_t next_delivery_ = 0;
    std::string shots_dir_;  // empty: no shots
    size_t next_shot_ = 0;
    std::set<std::string> shots_written_;  // a file this replay wrote may be replaced, as the script did
    uint64_t delivered_ = 0;               // of recording_.deliveries[next_delivery_]
};
