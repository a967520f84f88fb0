#pragma once

// How long a transfer may wait before it counts as failed, so that a server
// that takes the connection and never answers cannot hang the program.
struct TransferLimits {
    long connectSeconds = 30; // to establish the connection
    long stallSeconds = 60;   // without a single byte moving, once connected
};
