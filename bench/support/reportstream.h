// The push stream the report benchmarks read: full position reports of a fleet as the server
// writes them (code, vehicle, type, date, position and motion, odometer, region, altitude,
// durations, satellites, driver, the address parts and the full address, route, charge, fuel,
// temperature, status, engine speed and the further values), framed in chunks of varying sizes
// that split lines anywhere, after the response header.
#pragma once

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace BenchSupport {

inline std::string ReportLine(std::mt19937& random, int i, int vehicles) {
  const int second = i % 86400;
  char line[1024];
  std::snprintf(line, sizeof line,
                "PLOG,V%04d,MARK,20261228%02d%02d%02d,%.6f,%.6f,%d,%d,%.1f,Zone %d,%d,%d,%d,%d,%d,Driver %d,"
                "Depot,,,Istiklal Cd.,Beyoglu,,Beyoglu,Istanbul,Turkiye,,34430,Route %d,%d,,%.1f,%.1f,%.1f,,,0,"
                "Istiklal Cd. No:%d Beyoglu/Istanbul,,%d,,,,%d,0,,,%.1f\r\n",
                i % vehicles, second / 3600, second / 60 % 60, second % 60,
                28.0 + static_cast<double>(random() % 1000000) / 1e6, 41.0 + static_cast<double>(random() % 1000000) / 1e6,
                static_cast<int>(random() % 130), static_cast<int>(random() % 360),
                12345.0 + static_cast<double>(i) / 10, i % 20, static_cast<int>(random() % 900), i % 600, i % 300,
                i % 7200, 5 + i % 8, i % 50, i % 30, 20 + i % 80, 30.0 + (i % 600) / 10.0, 120.0 + (i % 50) / 10.0,
                18.0 + (i % 100) / 10.0, i % 200, 900 + i % 2000, i % 5 - 2, 12.0 + (i % 30) / 10.0);
  return line;
}

// The lines alone, as the chunks carry them.
inline std::string ReportBody(int lines, int vehicles) {
  std::mt19937 random(11);
  std::string body;
  for (int i = 0; i < lines; ++i) body += ReportLine(random, i, vehicles);
  return body;
}

inline std::string ChunkedStream(const std::string& body) {
  std::mt19937 random(5);
  std::string framed = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (std::size_t pos = 0; pos < body.size();) {
    const std::size_t n = std::min<std::size_t>(body.size() - pos, 200 + random() % 8000);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", n);
    framed += size;
    framed.append(body, pos, n);
    framed += "\r\n";
    pos += n;
  }
  return framed;
}

// A socket read's worth: what one recv of a busy connection hands over.
inline constexpr std::size_t kSocketRead = 65536;

}  // namespace BenchSupport
