// Convenience include: the SDK is one header.
#pragma once
#include "Ambrevel"
