// The free space of a host file system as DOS reported it: 512-byte sectors, a power of two of
// them per cluster (at most 64, a 32 KB cluster), at most 65535 free clusters.
#pragma once
#include <w16/types.h>

namespace w16::kernel {

struct DiskGeometry {
  WORD sectorsPerCluster;
  WORD bytesPerSector;
  WORD freeClusters;
};

DiskGeometry GeometryOfFreeSpace(unsigned long long freeBytes);
// sectors x bytes (a 16-bit product) x free clusters, as a signed 32-bit number.
LONG FreeBytesOf(const DiskGeometry& g);

}  // namespace w16::kernel
