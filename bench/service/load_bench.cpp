// Many stations at once against the deployed service (nginx + php-fpm, see
// load.sh): each client thread walks a list of "nothing new" records as the
// client does, GETLASTDATE then GETDATA after the date it has, over its own
// kept-alive https connection. The anchor is the same nginx answering the same
// bytes from static files, in the same run. Environment: LOAD_BASE
// ("https://localhost:PORT"), LOAD_CA (the CA file), LOAD_CLIENTS, LOAD_FILES,
// LOAD_LAST (the last record's date in every file).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Empty when the variable is unset.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The fallback applies only to an unset or empty variable; text that is not a number gives 0
// through atoi, so LOAD_CLIENTS="x" means no clients.
int EnvInt(const char* name, int fallback) {
    const std::string text = Env(name);
    return text.empty() ? fallback : std::atoi(text.c_str());
}

// Appends the reply to the std::string given as WRITEDATA and claims every byte, so curl never
// aborts the transfer.
size_t Keep(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One request and the reply it should get.
struct Exchange {
    std::string url, expected;
};

// Percent-encodes only spaces and colons; "a b:c" becomes "a%20b%3Ac", and every other character
// passes through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ')
            out += "%20";
        else if (c == ':')
            out += "%3A";
        else
            out += c;
    }
    return out;
}

// What client number `client` sends for its list, and what it must get back.
std::vector<Exchange> ServiceList(int client, int files) {
    const std::string base = Env("LOAD_BASE");
    const std::string last = Env("LOAD_LAST");
    char user[16];
    std::snprintf(user, sizeof user, "st%02d", client + 1);
    std::vector<Exchange> list;
    for (int f = 0; f < files; ++f) {
        char file[16];
        std::snprintf(file, sizeof file, "f%03d.dat", f);
        const std::string query = base + "/wd/wd.php?user=" + user + "&pwd=pw-" + user +
                                  "&file=" + file + "&dt=1&filelocation=2&cmd=";
        list.push_back({query + "GETLASTDATE", "OK " + last + "\r\n"});
        list.push_back({query + "GETDATA&date=" + Escape(last), "OK\r\n"});
    }
    return list;
}

// Same number of exchanges and the same expected bodies as ServiceList, served from files. The
// first request of each pair reads the client's own file, and the second always reads the shared
// nothing.txt.
std::vector<Exchange> StaticList(int client, int files) {
    const std::string base = Env("LOAD_BASE");
    char folder[16];
    std::snprintf(folder, sizeof folder, "st%02d", client + 1);
    std::vector<Exchange> list;
    for (int f = 0; f < files; ++f) {
        char file[16];
        std::snprintf(file, sizeof file, "f%03d.txt", f);
        list.push_back(
            {base + "/static/" + folder + "/" + file, "OK " + Env("LOAD_LAST") + "\r\n"});
        list.push_back({base + "/static/nothing.txt", "OK\r\n"});
    }
    return list;
}

// Latencies are merged under the mutex, while the error count is atomic and incremented without
// it.
struct Tally {
    std::mutex lock;
    std::vector<double> latenciesMs;
    std::atomic<int> errors{0};
};

// One easy handle per thread, since libcurl handles must not be shared across threads at once;
// reusing it keeps this client's connection alive. Only the perform call is timed. A transport
// error, a status other than 200 or a body that differs from the expected one each count as one
// error.
void RunClient(const std::vector<Exchange>& list, Tally& tally) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_CAINFO, Env("LOAD_CA").c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Keep);
    std::vector<double> mine;
    mine.reserve(list.size());
    for (const Exchange& exchange : list) {
        // A fresh body for each exchange, so the comparison sees only this reply.
        std::string body;
        curl_easy_setopt(curl, CURLOPT_URL, exchange.url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        const auto start = std::chrono::steady_clock::now();
        const CURLcode code = curl_easy_perform(curl);
        mine.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK || status != 200 || body != exchange.expected) ++tally.errors;
    }
    curl_easy_cleanup(curl);
    // Each client merges its latencies once, at the end, so the threads do not contend for the
    // lock during requests.
    const std::lock_guard<std::mutex> hold(tally.lock);
    tally.latenciesMs.insert(tally.latenciesMs.end(), mine.begin(), mine.end());
}

// Takes the index share * (n - 1), truncated; with 200 values and share 0.99 that is 197.
// nth_element reorders the values in place, which is why the vector is not const. An empty vector
// gives 0.
double Percentile(std::vector<double>& values, double share) {
    if (values.empty()) return 0;
    const auto at =
        values.begin() + static_cast<long>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// All lists are built before timing. Each iteration starts one thread per client and joins them
// all, so its time is that of the slowest client. The tally accumulates across iterations.
void RunLoad(benchmark::State& state, std::vector<Exchange> (*listOf)(int, int)) {
    const int clients = EnvInt("LOAD_CLIENTS", 50);
    const int files = EnvInt("LOAD_FILES", 100);
    std::vector<std::vector<Exchange>> lists;
    for (int c = 0; c < clients; ++c)
        lists.push_back(listOf(c, files));
    Tally tally;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (const auto& list : lists)
            threads.emplace_back(RunClient, std::cref(list), std::ref(tally));
        for (std::thread& thread : threads)
            thread.join();
    }
    const double requests = static_cast<double>(tally.latenciesMs.size());
    state.counters["requests"] = requests;
    // kIsRate divides the request count by the benchmark's elapsed time.
    state.counters["req_per_s"] = benchmark::Counter(requests, benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = Percentile(tally.latenciesMs, 0.50);
    state.counters["p99_ms"] = Percentile(tally.latenciesMs, 0.99);
    state.counters["errors"] = tally.errors.load();
}

void BM_ServiceLoad(benchmark::State& state) {
    RunLoad(state, ServiceList);
}

void BM_StaticLoad(benchmark::State& state) {
    RunLoad(state, StaticList);
}

// Static runs first, so the anchor and the service are measured in the same run, one after the
// other.
BENCHMARK(BM_StaticLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ServiceLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // curl_global_init is not thread-safe, so it runs here, before any client thread creates a
    // handle.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
