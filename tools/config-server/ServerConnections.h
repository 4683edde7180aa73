// Ends the connections a server of this process accepted, so that stopping it need not wait for
// them: the library serving the configuration server keeps an idle connection open for the
// client's next request and notices a stop only once that wait is over.
#pragma once

namespace configserver {

// Shuts the reading side of every connected socket of this process whose own address is on
// `port` (the connections the server listening there accepted; the process's clients of that
// server have it as their peer's port instead). A connection waiting for its next request then
// reads the end at once and is closed by its server; an answer being written still goes out.
// Linux only (it lists /proc/self/fd); elsewhere nothing is done.
void EndAcceptedConnections(int port);

}  // namespace configserver
