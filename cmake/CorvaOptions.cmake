# Warnings and instrumentation shared by every target of the project.
add_library(corva_options INTERFACE)
target_compile_options(corva_options INTERFACE -Wall -Wextra)
if(CORVA_WERROR)
  target_compile_options(corva_options INTERFACE -Werror)
endif()

# Exported symbols let the log's stack traces name functions.
add_link_options(-rdynamic)

include(CheckLinkerFlag)

# Sanitizers go on every target (tests and third-party code built here included).
if(CORVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Each sanitized program is about a GiB, most of it the sanitizers' check records and their load-time
  # relocations: fixed addresses drop the relocations and compressed debug sections shrink the rest, which
  # keeps a whole build tree within a small disk (the symbolizer and gdb read compressed sections).
  add_link_options(-no-pie)
  check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" CORVA_HAVE_COMPRESSED_DEBUG)
  if(CORVA_HAVE_COMPRESSED_DEBUG)
    add_link_options(-Wl,--compress-debug-sections=zlib)
  endif()
endif()
if(CORVA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Coverage instrumentation everywhere, so the fuzzers see the code they exercise.
if(CORVA_LIBFUZZER)
  # clang 14 cannot assemble coroutines built with coverage and the function-type check together.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# Linking the sanitized test programs takes several GiB each: lld keeps it short, and a pool sized by the
# machine's memory keeps parallel links from exhausting it (the kernel then kills the linker).
check_linker_flag(CXX "-fuse-ld=lld" CORVA_HAVE_LLD)
if(CORVA_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
cmake_host_system_information(RESULT corva_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR corva_link_jobs "${corva_memory_mib} / 6144")
if(corva_link_jobs LESS 1)
  set(corva_link_jobs 1)
endif()
set(CORVA_LINK_JOBS ${corva_link_jobs} CACHE STRING "Links run at once")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS corva_link=${CORVA_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK corva_link)
