// How the C library's allocator treats memory the program frees.
#pragma once

namespace corvantis {

// Lets the allocator keep freed memory for the next statement, where the C library allows it
// (glibc). By default each block of more than 128 KiB is mapped afresh from the system and
// handed back when freed, and each thread's heap grows and shrinks by 128 KiB at a time; a
// batch of statements, two at a time on threads of their own, then paid page faults, zeroing
// and the system's bookkeeping of every other core's view of memory for the same buffers over
// and over: a third of a batch's processor time. Here blocks of 4 MiB and more are still mapped
// apart, a heap grows and shrinks by at least 4 MiB, and at most 32 MiB of free memory is kept
// at a heap's end. Called once, first thing in main; elsewhere it does nothing.
void reuse_freed_memory();

// Hands the memory freed so far back to the system (glibc; elsewhere it does nothing). Called
// once a long list has been copied into the one form the run keeps: the copies it was made from
// would otherwise stay in memory, unused, to the end of the run.
void return_freed_memory();

}  // namespace corvantis
