/*
 * Runs a Python helper that answers HTTP and exchanges data with it through files in a temporary
 * folder. Write stores the answers as JSON in response.json, and Requests reads requests.log back,
 * one JSON object per line. SetResponse and SetAnswers change the members and then rewrite the
 * whole JSON file, without restarting the process.
 */
#include "support/CannedHttpServer.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <strings.h>

// Letter case is ignored, as HTTP asks, and the first of several equal names wins.
std::string CannedHttpServer::Request::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return "";
}

CannedHttpServer::CannedHttpServer()
{
    // Written before the process starts, so response.json is there when the port opens.
    SetResponse(200, {});
    m_port = StartOnFreePort([&](int port) {
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/python3", ServerScript("canned_http.py"), std::to_string(port),
                                     m_dir.File("response.json").string(), m_dir.File("requests.log").string()},
            m_dir.File("output.log").string());
        m_process->WaitForPort(port);
    });
}

void CannedHttpServer::SetResponse(int status, const Headers& headers, const std::string& body)
{
    m_default = Answer{status, headers, body};
    m_byMethod.clear();
    Write();
}

void CannedHttpServer::SetAnswers(const std::vector<std::pair<std::string, Answer>>& byMethod)
{
    m_byMethod = byMethod;
    Write();
}

namespace {

nlohmann::json ToJson(const CannedHttpServer::Answer& answer)
{
    // Whole has no test of its own: it is what remains, sent as "normal".
    const char* delivery = answer.delivery == CannedHttpServer::Delivery::Never  ? "never"
                           : answer.delivery == CannedHttpServer::Delivery::Drip ? "drip"
                                                                                 : "normal";
    return {{"status", answer.status},
            {"headers", answer.headers},
            {"body", answer.body},
            {"delivery", delivery},
            {"drip_ms", answer.dripMs}};
}

} // namespace

void CannedHttpServer::Write() const
{
    nlohmann::json response = ToJson(m_default);
    response["methods"] = nlohmann::json::object();
    for (const auto& [method, answer] : m_byMethod)
        response["methods"][method] = ToJson(answer);
    // The temporary stream closes at the end of its statement, before the rename. The rename then
    // replaces the file in one step, so a reader meets the old answers or the new ones, not half a
    // file.
    const auto temporary = m_dir.File("response.json.new");
    std::ofstream(temporary) << response.dump();
    std::filesystem::rename(temporary, m_dir.File("response.json"));
}

std::vector<CannedHttpServer::Request> CannedHttpServer::Requests() const
{
    std::vector<Request> requests;
    std::ifstream in(m_dir.File("requests.log"));
    std::string line;
    while (std::getline(in, line)) {
        const auto entry = nlohmann::json::parse(line);
        Request request{entry["method"], entry["path"], {}, entry["body"]};
        for (const auto& [key, value] : entry["headers"].items())
            request.headers.emplace_back(key, value.get<std::string>());
        requests.push_back(request);
    }
    return requests;
}
