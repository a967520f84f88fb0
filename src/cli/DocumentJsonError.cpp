#include "cli/DocumentJsonError.h"

// Defined here so the class's virtual table has one home.
DocumentJsonError::~DocumentJsonError() = default;
