// The base of the hosts that deliver the run's outputs on this computer (the desktop and the headless
// host): pages, bytes and DOS text go where RunOutputs puts them, and the run's end needs nothing.
// While a byte file's destination keeps a print waiting, the host has turns of its own.
#pragma once

#include "host/outputs/run_outputs.h"
#include "platform/host.h"

class DeliveringHost : public Host {
  public:
    explicit DeliveringHost(const OutputDestinations& destinations) : outputs_(destinations) {}
    // From here on the outputs go to `destinations`, page numbers counted afresh.
    void deliver_to(const OutputDestinations& destinations) { outputs_ = RunOutputs(destinations); }

    PrintDelivery page_printed(int port, const PrinterPage& page) override {
        return outputs_.page_printed(port, page);
    }
    PrintDelivery port_byte(int port, uint8_t byte) override {
        return outputs_.port_byte(port, byte, turn());
    }
    PrintDelivery print_ended(int port) override { return outputs_.print_ended(port, turn()); }
    void dos_text(const char* text) override { RunOutputs::dos_text(text); }
    void run_ended(int) override {}

  protected:
    // A turn while a print waits for its destination (a window answers the window system and
    // redraws); false gives the print up. A host without a window just waits.
    virtual bool print_waits() { return true; }

  private:
    WaitTurn turn() {
        return [this] { return print_waits(); };
    }

    RunOutputs outputs_;
};
