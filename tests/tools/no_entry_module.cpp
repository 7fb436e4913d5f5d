// SPDX-License-Identifier: MIT
// A loadable module that is no plug-in: it exports no ENTRYPOINT.
extern "C" __attribute__((visibility("default"))) int notAnEntry() { return 0; }
