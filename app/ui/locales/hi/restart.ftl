# Reloading and restarting the app, and the restart question.

cmd-app-reload = Quorvane फिर से लोड करें
cmd-app-restart = Quorvane पुनः आरंभ करें
restart-title = Quorvane पुनः आरंभ करें?
restart-running =
    { $count ->
        [one] यह कमांड अभी भी चल रही है और रोक दी जाएगी:
       *[other] ये { $count } कमांड अभी भी चल रही हैं और रोक दी जाएँगी:
    }
restart-idle = पुनः आरंभ के बाद आपके टैब, विभाजन और हाल का आउटपुट वापस आ जाते हैं।
restart-confirm = पुनः आरंभ करें
restart-keep-hint = उन्हें चलते रहने देने के लिए, इसकी जगह “Quorvane फिर से लोड करें” का उपयोग करें।
