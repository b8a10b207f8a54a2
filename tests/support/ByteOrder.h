#pragma once

// htonl and friends, from wherever the system keeps them.
#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#endif
