# Warning flags shared by every target of the project, applied through
# runner_apply_warnings(target).
set(RUNNER_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    # Designated initialisers that leave members at their defaults are intended.
    -Wno-missing-field-initializers)
if(RUNNER_WERROR)
  list(APPEND RUNNER_WARNING_FLAGS -Werror)
endif()

if(RUNNER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer (preset tsan): it cannot be combined with AddressSanitizer.
if(RUNNER_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# The fuzz preset (clang): libFuzzer's coverage in every file; the fuzz targets
# link libFuzzer's main() (tools/fuzz).
if(RUNNER_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(runner_apply_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${RUNNER_WARNING_FLAGS}>)
endfunction()
