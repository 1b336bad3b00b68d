/*
 * Gets positions from GeoClue2 over D-Bus, using a private GLib context that is iterated by hand,
 * so callbacks run only at points chosen here. supported probes the service once, blocking up to
 * probeLimit, and keeps the answer; requestPermission needs that answer to be yes before it starts
 * an asynchronous client. pump then reschedules itself on the loop and iterates the context:
 * onSimple settles the permission, and location notifications go through readLocation into setFix.
 * Client holds the GLib objects and is the user data of the callbacks, so its destructor lets
 * cancelled work report before it releases them.
 */
#include "platform/sensors/GeoClueLocation.h"

#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"

#include <geoclue.h>

#include <utility>

namespace platform::sensors {

namespace {

constexpr const char* serviceName = "org.freedesktop.GeoClue2";

// Takes over the error and frees it after copying its message, so the caller must not touch it
// again. Null is accepted.
std::string messageOf(GError* error) {
    std::string text = error != nullptr ? error->message : "no answer";
    g_clear_error(&error);
    return text;
}

// Runs what starts asynchronous work with the client's context as the thread's default, so that its
// answers come back there and only where we read them.
template <class Start>
void within(GMainContext* context, Start start) {
    g_main_context_push_thread_default(context);
    start();
    g_main_context_pop_thread_default(context);
}

} // namespace

struct GeoClueLocation::Client {
    GMainContext* context = g_main_context_new();
    GCancellable* probing = g_cancellable_new();
    GCancellable* requesting = nullptr;
    GClueSimple* simple = nullptr;
    GeoClueLocation* owner = nullptr;
    // Empty while the probe is still waiting; the first answer recorded stands.
    std::optional<bool> probeAnswer;
    std::chrono::steady_clock::time_point requestDeadline;

    explicit Client(GeoClueLocation* location) : owner(location) {}
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    ~Client() {
        // A null owner tells onSimple and readLocation not to call into the location object, which
        // is being destroyed.
        owner = nullptr;
        g_cancellable_cancel(probing);
        if (requesting != nullptr) {
            g_cancellable_cancel(requesting);
        }
        // Lets cancelled work finish while this object still exists; what is left goes with the context.
        for (int round = 0; round < 100 && g_main_context_iteration(context, FALSE); ++round) {
        }
        // The handler carries this pointer. It is removed first, because the object may outlive
        // our reference if something else holds one.
        if (simple != nullptr) {
            g_signal_handlers_disconnect_by_data(simple, this);
            g_object_unref(simple);
        }
        if (requesting != nullptr) {
            g_object_unref(requesting);
        }
        g_object_unref(probing);
        g_main_context_unref(context);
    }

    static void onAnswer(GObject* bus, GAsyncResult* result, gpointer data) {
        auto* client = static_cast<Client*>(data);
        GError* error = nullptr;
        GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
        if (answer != nullptr) {
            g_variant_unref(answer);
        }
        // The value read does not matter: any reply proves that the service is there, and an error
        // counts as absent.
        if (!client->probeAnswer) {
            client->probeAnswer = answer != nullptr;
        }
        g_clear_error(&error);
    }

    // Reading a property of the service's manager starts the service when it is not running yet.
    static void onBus(GObject*, GAsyncResult* result, gpointer data) {
        auto* client = static_cast<Client*>(data);
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_finish(result, &error);
        if (bus == nullptr) {
            g_clear_error(&error);
            // Recording false here ends the wait in probe at once instead of letting it run to the
            // deadline.
            client->probeAnswer = client->probeAnswer.value_or(false);
            return;
        }
        // Iterating a context does not make it the thread's default, so it has to be pushed again
        // for this second call.
        within(client->context, [&] {
            g_dbus_connection_call(
                bus, serviceName, "/org/freedesktop/GeoClue2/Manager", "org.freedesktop.DBus.Properties", "Get",
                g_variant_new("(ss)", "org.freedesktop.GeoClue2.Manager", "AvailableAccuracyLevel"),
                G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, static_cast<int>(GeoClueLocation::probeLimit.count()),
                client->probing, &Client::onAnswer, client);
        });
        // The pending call keeps its own reference to the bus, so ours can go now.
        g_object_unref(bus);
    }

    static void onSimple(GObject*, GAsyncResult* result, gpointer data) {
        auto* client = static_cast<Client*>(data);
        GError* error = nullptr;
        // Fetched before the owner is checked, so that a client finished during destruction is
        // stored and then released by the destructor.
        client->simple = gclue_simple_new_finish(result, &error);
        if (client->owner == nullptr) {
            g_clear_error(&error);
            return;
        }
        if (client->simple == nullptr) {
            Diagnostics::write("info", ecma::formatText("the location service refused: {}", messageOf(error)),
                               "location");
            client->owner->setPermissionStatus(PermissionStatus::denied);
            return;
        }
        g_signal_connect(client->simple, "notify::location", G_CALLBACK(&Client::onLocation), client);
        // The change listener runs inside this call, before the first position has been stored.
        client->owner->setPermissionStatus(PermissionStatus::granted);
        // The signal reports later changes only; a position that is already there has to be read
        // by hand.
        client->readLocation();
    }

    static void onLocation(GObject*, GParamSpec*, gpointer data) { static_cast<Client*>(data)->readLocation(); }

    // The service's position is outside input like any other: checked before it is kept.
    void readLocation() const {
        // The location is borrowed from simple, so it is not released here.
        GClueLocation* location = gclue_simple_get_location(simple);
        if (location == nullptr || owner == nullptr) {
            return;
        }
        const LocationFix fix{gclue_location_get_latitude(location), gclue_location_get_longitude(location),
                              gclue_location_get_accuracy(location)};
        // A refused position leaves the previous fix in place.
        if (auto refusal = fix.refusal()) {
            Diagnostics::write("warning",
                               ecma::formatText("the location service gave a position that was dropped: {}", *refusal),
                               "location");
            return;
        }
        owner->setFix(fix);
    }
};

GeoClueLocation::GeoClueLocation(MainLoop& loop)
    : LocationSource(PermissionStatus::unknown), m_loop(loop), m_client(std::make_unique<Client>(this)) {}

GeoClueLocation::~GeoClueLocation() {
    // The posted callback captures this, so it must not fire after destruction.
    if (m_pump) {
        m_loop.cancel(*m_pump);
    }
}

bool GeoClueLocation::supported() {
    // A negative answer is kept too: a service that appears later goes unnoticed by this object.
    if (!m_supported) {
        m_supported = probe();
    }
    return *m_supported;
}

// Waits for the service, up to probeLimit: the runtime's question is answered at once.
bool GeoClueLocation::probe() {
    within(m_client->context, [&] { g_bus_get(G_BUS_TYPE_SYSTEM, m_client->probing, &Client::onBus, m_client.get()); });
    const auto deadline = std::chrono::steady_clock::now() + probeLimit;
    while (!m_client->probeAnswer && std::chrono::steady_clock::now() < deadline) {
        // A blocking iteration returns only when something wakes it. This 10 ms source does so
        // even if the service stays silent, which lets the loop check its deadline; it removes
        // itself after firing, so each pass makes a new one.
        GSource* wake = g_timeout_source_new(10);
        g_source_set_callback(
            wake, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(wake, m_client->context);
        g_main_context_iteration(m_client->context, TRUE);
        g_source_destroy(wake);
        g_source_unref(wake);
    }
    if (!m_client->probeAnswer) {
        // Stops the unfinished call; its callback is left for the iterations in the client's
        // destructor.
        g_cancellable_cancel(m_client->probing);
    }
    const bool found = m_client->probeAnswer.value_or(false);
    if (!found) {
        Diagnostics::write("info", "no location service answers on the system bus", "location");
    }
    return found;
}

void GeoClueLocation::requestPermission() {
    // The cancellable doubles as the mark that a request was made. It is not cleared afterwards,
    // so one object asks once, even after a refusal. The first call to supported may block for the
    // length of the probe.
    if (m_client->requesting != nullptr || !supported()) {
        return;
    }
    m_client->requesting = g_cancellable_new();
    m_client->requestDeadline = std::chrono::steady_clock::now() + requestLimit;
    within(m_client->context, [&] {
        gclue_simple_new(Folders::applicationName().c_str(), GCLUE_ACCURACY_LEVEL_EXACT, m_client->requesting,
                         &Client::onSimple, m_client.get());
    });
    schedulePump();
}

void GeoClueLocation::schedulePump() {
    m_pump = m_loop.postAt(Clock::current().getTimer() + pumpInterval, [this] {
        // This timer has fired, so its id is forgotten before pump may store a new one.
        m_pump.reset();
        pump();
    });
}

void GeoClueLocation::pump() {
    // Does not block, and stops early once nothing is ready; the limit of 100 keeps a busy service
    // from holding up the loop.
    for (int round = 0; round < 100 && g_main_context_iteration(m_client->context, FALSE); ++round) {
    }
    // Checked after the iteration, so an answer that is already waiting wins over an expired
    // deadline.
    if (permissionStatus() == PermissionStatus::unknown &&
        std::chrono::steady_clock::now() > m_client->requestDeadline) {
        Diagnostics::write("info",
                           ecma::formatText("the location service did not answer within {} ms", requestLimit.count()),
                           "location");
        g_cancellable_cancel(m_client->requesting);
        setPermissionStatus(PermissionStatus::denied);
    }
    // Once granted, pumping has to go on, as location changes arrive through it too; after a
    // refusal there is nothing left to read.
    if (permissionStatus() != PermissionStatus::denied) {
        schedulePump();
    }
}

} // namespace platform::sensors
