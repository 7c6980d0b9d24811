// What ResetKernel forgets: each part of the kernel that holds state gives its reset here.
#pragma once

namespace w16::kernel {

void ResetMemory();
void ResetAtoms();
void ResetProcInstances();
void ResetModules();
void ResetSystemState();

}  // namespace w16::kernel
