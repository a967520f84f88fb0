#pragma once

// How long a transfer may wait before it counts as failed, so that a server
// that takes the connection and never answers cannot hang the program.
struct TransferLimits {
    long connectSeconds = 30; // to establish the connection
    // Once connected, a transfer that moves fewer than slowBytesPerSecond
    // bytes a second over stallSeconds fails: a server that drips a byte at
    // a time cannot hold a run for ever.
    long stallSeconds = 60;
    long slowBytesPerSecond = 100;
};
