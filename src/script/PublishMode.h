#pragma once

// Where a script or metafile is published: the local form refers to files
// where they are, the remote form to the server's copies.
enum class PublishMode { Local, Remote };
