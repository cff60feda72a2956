// Certificates made at test time with the openssl command in a temporary folder: a CA, a good
// server certificate for "localhost" and 127.0.0.1, one for another name, an expired one, and one
// from a CA the client does not know,
// and one naming localhost in its common name only. The folder is removed by the destructor.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testcerts {

class Folder {
 public:
  Folder() {
    path_ = std::filesystem::temp_directory_path() / ("drovikan-certs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    MakeCa("ca", "Test CA");
    MakeCa("otherca", "Unknown CA");
    MakeServer("good", "ca", "localhost", "DNS:localhost,IP:127.0.0.1", 30);
    MakeServer("wrongname", "ca", "elsewhere", "DNS:elsewhere.example", 30);
    MakeServer("expired", "ca", "localhost", "DNS:localhost,IP:127.0.0.1", -1);
    MakeServer("unknownca", "otherca", "localhost", "DNS:localhost,IP:127.0.0.1", 30);
    MakeServer("commonnameonly", "ca", "localhost", "", 30);  // names localhost in its CN only
  }
  ~Folder() { std::filesystem::remove_all(path_); }

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string CaFile() const { return File("ca.pem"); }
  std::string Cert(const std::string& name) const { return File(name + ".pem"); }
  std::string Key(const std::string& name) const { return File(name + ".key"); }

 private:
  void Run(const std::string& command) const {
    const std::string full = "cd '" + path_.string() + "' && " + command + " >/dev/null 2>&1";
    if (std::system(full.c_str()) != 0) throw std::runtime_error("openssl failed: " + command);
  }

  void MakeCa(const std::string& name, const std::string& subject) const {
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name + ".key -out " +
        name + ".pem -days 30 -subj '/CN=" + subject + "'");
  }

  void MakeServer(const std::string& name, const std::string& ca, const std::string& commonName,
                  const std::string& altNames, int days) const {
    Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name + ".key -out " + name +
        ".csr -subj '/CN=" + commonName + "'");
    std::ofstream ext(path_ / (name + ".ext"));
    if (!altNames.empty()) ext << "subjectAltName=" << altNames << "\n";
    ext << "basicConstraints=CA:FALSE\n";
    ext.close();
    Run("openssl x509 -req -in " + name + ".csr -CA " + ca + ".pem -CAkey " + ca + ".key -CAcreateserial -out " + name +
        ".pem -days " + std::to_string(days) + " -extfile " + name + ".ext");
  }

  std::filesystem::path path_;
};

}  // namespace testcerts
