option(VELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VELMORA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

# Options for the project's own targets: warnings, and the sanitizers when asked
# for. Third-party code keeps its own flags.
function(velmora_target_options target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic>)
  endif()
  if(VELMORA_SANITIZE OR VELMORA_FUZZ)
    # No vptr check: it needs free descriptors (it probes memory through a pipe),
    # which the tests that exhaust the descriptor limit take away.
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined)
    target_compile_options(${target} PRIVATE ${sanitizers} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE ${sanitizers})
  endif()
  if(VELMORA_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A Windows program's version resource (name: the file name without .exe).
function(velmora_windows_version target name description)
  if(WIN32)
    set(VELMORA_RC_NAME ${name})
    set(VELMORA_RC_DESCRIPTION ${description})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  endif()
endfunction()
