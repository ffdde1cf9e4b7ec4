// How the C library's allocator treats memory the program frees.
#pragma once

namespace corvantis {

// Lets the allocator keep freed memory for the next statement, where the C library allows it
// (glibc): by default each block of more than 128 KiB is mapped afresh from the system and handed
// back when freed, so a batch of statements pays page faults and zeroing for the same buffers
// (the zip parts' compressors, the sheets' rows) over and over: a fifth of a batch's processor
// time. Blocks of 4 MiB and more are still mapped apart, and at most 32 MiB of free memory is
// kept. Called once, first thing in main; elsewhere it does nothing.
void reuse_freed_memory();

}  // namespace corvantis
