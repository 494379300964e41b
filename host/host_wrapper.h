// A host around another host: every call goes on to the inner one unless the wrapper changes it. A
// host that records the input, or one that replays it, is such a wrapper around any host.
#pragma once

#include <memory>
#include <utility>

#include "platform/host.h"

class HostWrapper : public Host {
  public:
    explicit HostWrapper(std::unique_ptr<Host> inner) : inner_(std::move(inner)) {}

    HostInput poll(const MachineView& machine) override { return inner_->poll(machine); }
    void time_passed(const MachineView& machine) override { inner_->time_passed(machine); }
    void speaker_changed(int64_t t_us, bool on, uint16_t divisor) override {
        inner_->speaker_changed(t_us, on, divisor);
    }
    PrintDelivery page_printed(int port, const PrinterPage& page) override {
        return inner_->page_printed(port, page);
    }
    PrintDelivery port_byte(int port, uint8_t byte) override { return inner_->port_byte(port, byte); }
    PrintDelivery print_ended(int port) override { return inner_->print_ended(port); }
    void dos_text(const char* text) override { inner_->dos_text(text); }
    void run_ended(int status) override { inner_->run_ended(status); }

  protected:
    Host& inner() { return *inner_; }

  private:
    std::unique_ptr<Host> inner_;
};
