/*
 * Derives each port's output kind from the same destinations the host is then given, so the
 * platform and the host agree on which ports are raw.
 */
#include "support/printer_routing.h"

#include "platform/devices/printer_ports.h"

void route_printers(DeliveringHost& host, const std::string& lpt1, const std::string& lpt2,
                    const std::string& page_directory) {
    OutputDestinations destinations;
    destinations.port[0] = lpt1;
    destinations.port[1] = lpt2;
    destinations.page_directory = page_directory;
    for (int port = 0; port < 2; ++port)
        printer_port_output[port] = destinations.raw(port) ? PortOutput::bytes : PortOutput::printer;
    host.deliver_to(destinations);
}
