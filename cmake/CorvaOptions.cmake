# Warnings and instrumentation shared by every target of the project.
add_library(corva_options INTERFACE)
target_compile_options(corva_options INTERFACE -Wall -Wextra)
if(CORVA_WERROR)
  target_compile_options(corva_options INTERFACE -Werror)
endif()

# Exported symbols let the log's stack traces name functions.
add_link_options(-rdynamic)

# Sanitizers go on every target (tests and third-party code built here included).
if(CORVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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
