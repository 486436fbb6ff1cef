# Installs the build tree into a fresh prefix, then builds the host project of host/ against the
# installed package twice, once through find_package(zxavel) and once through pkg-config, and runs
# both programs.
#   cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch> -DHOST_DIR=<host sources>
#         [-DHOST_FLAGS=<compiler and linker flags>] -DCXX=<compiler> -P ZxInstallCheck.cmake
foreach(var BUILD_DIR WORK_DIR HOST_DIR CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Nothing of the build or source tree may be needed: every header the host includes is installed.
foreach(header zx/model/ZxPolyBrepModel.h zx/containers/ZxPtr.h collision/ZxCollision.h foundation/ZxMessageCatalog.h)
  if(NOT EXISTS ${prefix}/include/zxavel/${header})
    message(FATAL_ERROR "header not installed: ${header}")
  endif()
endforeach()
file(GLOB_RECURSE libdirs LIST_DIRECTORIES false ${prefix}/*/zxavel.pc)
if(NOT libdirs)
  message(FATAL_ERROR "no pkg-config file installed")
endif()
list(GET libdirs 0 pcfile)
get_filename_component(pcdir ${pcfile} DIRECTORY)
get_filename_component(libdir ${pcdir} DIRECTORY)

# 1. CMake package.
run(${CMAKE_COMMAND} -S ${HOST_DIR} -B ${WORK_DIR}/host-cmake -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${HOST_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${HOST_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-cmake)
run(${WORK_DIR}/host-cmake/zxavel_host)
message(STATUS "find_package host: ${run_output}")

# 2. pkg-config.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(${PKG_CONFIG} --cflags --libs zxavel)
string(STRIP "${run_output}" pcflags)
separate_arguments(pcflags UNIX_COMMAND "${pcflags}")
separate_arguments(hostflags UNIX_COMMAND "${HOST_FLAGS}")
run(${CXX} -std=c++20 ${hostflags} ${HOST_DIR}/host.cpp ${pcflags} -o ${WORK_DIR}/zxavel_host_pc)
set(ENV{LD_LIBRARY_PATH} ${libdir})
run(${WORK_DIR}/zxavel_host_pc)
message(STATUS "pkg-config host: ${run_output}")
