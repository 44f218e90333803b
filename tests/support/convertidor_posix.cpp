/*
 * Launches the built converter through posix_spawn with its streams redirected, waits for it and
 * returns the exit status with both captured texts. Output goes to files rather than pipes, so the
 * parent can wait first and read afterwards without a full pipe blocking the child.
 */
#include "support/convertidor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "registers/archivos_escritos.h"
#include "support/rutas_de_prueba.h"

extern char** environ;

namespace kestravo::test {

SalidaConvertidor ejecutar_convertidor(const std::vector<std::string>& args,
                                       const std::filesystem::path& capturas,
                                       bool como_usuario_comun) {
    std::filesystem::create_directories(capturas);
    const std::filesystem::path out = capturas / "stdout.txt";
    const std::filesystem::path err = capturas / "stderr.txt";
    std::vector<std::string> todos;
    // Root may write any file; an ordinary user (nobody) meets the refusals users meet.
    if (como_usuario_comun && ::geteuid() == 0) {
        todos = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    todos.push_back(convertidor_compilado().string());
    todos.insert(todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // The child opens these files before it executes the program, so with setpriv they are still
    // opened as root.
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&acciones, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    SalidaConvertidor s;
    if (r != 0) {
        ADD_FAILURE() << "no se pudo ejecutar " << argv[0];
        return s;
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    // A child ended by a signal keeps `estado` at -1, and what it wrote until then is still
    // returned.
    if (WIFEXITED(estado)) s.estado = WEXITSTATUS(estado);
    s.out = leer_archivo(out);
    s.err = leer_archivo(err);
    return s;
}

}  // namespace kestravo::test
